// A file as the kit's loaders read it: opened through the installed file hooks, or straight from disk when
// none are installed. Used on the loading threads as well as the main thread; one object per thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/dx_file.h"

namespace kit::detail {

class HookedFile {
 public:
  // Null when the file cannot be opened, with the hook's errno in *error when given (0 when it set none).
  static std::unique_ptr<HookedFile> Open(const std::u16string& path, int* error = nullptr);
  ~HookedFile();
  HookedFile(const HookedFile&) = delete;
  HookedFile& operator=(const HookedFile&) = delete;

  // Bytes read (0 at the end or on error).
  size_t Read(void* dst, size_t bytes);
  // origin 0 start, 1 current, 2 end; false when the seek failed.
  bool Seek(int64_t offset, int origin);
  int64_t Tell();
  // Size in bytes, the position kept; -1 when unknown.
  int64_t Size();

 private:
  HookedFile(const stFileHookTable& hooks, void* stream) : hooks_(hooks), stream_(stream) {}
  stFileHookTable hooks_;
  void* stream_;
};

// A failed open's reason as the loaders write it, from the hook's errno: "cannot be opened (why)". Empty for
// EISDIR, which the hooks' open gives for a folder, FIFO or device at the path after logging which it found.
std::string OpenFailureReason(int error);

// Reads a whole file through the hooks. False when it cannot be opened or read or is larger than maxBytes,
// with why in *reason when given (OpenFailureReason's for a failed open, so empty for EISDIR).
bool ReadWholeFile(const std::u16string& path, std::vector<uint8_t>& out, size_t maxBytes = size_t(1) << 30,
                   std::string* reason = nullptr);

}  // namespace kit::detail
