// The installed file-hook table, the plain-disk table used when none is installed, and HookedFile.
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "kit/internal/hooked_file.h"

namespace kit::detail {
namespace {

// The plain-disk table: the kit's raw files, so a loose file is found with the same case-insensitive retry.
void* DiskOpen(const char16_t* path, int o1, int o2, int o3) { return DxOpenRawFile(path, o1, o2, o3); }
int DiskClose(void* s) { return DxCloseRawFile(static_cast<kit::RawFile*>(s)); }
int64_t DiskTell(void* s) { return DxTellRawFile(static_cast<kit::RawFile*>(s)); }
int DiskSeek(void* s, int64_t offset, int origin) {
  return DxSeekRawFile(static_cast<kit::RawFile*>(s), offset, origin);
}
size_t DiskRead(void* buffer, size_t block, size_t count, void* s) {
  return DxReadRawFile(buffer, block, count, static_cast<kit::RawFile*>(s));
}
// End of file as far as the position tells: at or past the size.
int DiskEof(void* s) {
  auto* f = static_cast<kit::RawFile*>(s);
  int64_t here = DxTellRawFile(f);
  if (here < 0 || DxSeekRawFile(f, 0, 2) != 0) return -1;
  int64_t size = DxTellRawFile(f);
  DxSeekRawFile(f, here, 0);
  return here >= size ? -1 : 0;
}

const stFileHookTable kDiskHooks = {DiskOpen, DiskClose, DiskTell, DiskSeek, DiskRead, DiskEof,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

std::mutex hooksMutex;
stFileHookTable installedHooks = kDiskHooks;

stFileHookTable CurrentFileHooks() {
  std::lock_guard<std::mutex> lock(hooksMutex);
  return installedHooks;
}

}  // namespace

std::unique_ptr<HookedFile> HookedFile::Open(const std::u16string& path, int* error) {
  if (error) *error = 0;
  stFileHookTable hooks = CurrentFileHooks();
  if (!hooks.open || !hooks.read || !hooks.seek || !hooks.tell || !hooks.close) return nullptr;
  errno = 0;
  void* stream = hooks.open(path.c_str(), 0, 0, 0);
  if (!stream) {
    if (error) *error = errno;
    return nullptr;
  }
  return std::unique_ptr<HookedFile>(new HookedFile(hooks, stream));
}

HookedFile::~HookedFile() { hooks_.close(stream_); }

size_t HookedFile::Read(void* dst, size_t bytes) { return bytes ? hooks_.read(dst, 1, bytes, stream_) : 0; }

bool HookedFile::Seek(int64_t offset, int origin) { return hooks_.seek(stream_, offset, origin) == 0; }

int64_t HookedFile::Tell() { return hooks_.tell(stream_); }

int64_t HookedFile::Size() {
  int64_t here = Tell();
  if (here < 0 || !Seek(0, 2)) return -1;
  int64_t size = Tell();
  Seek(here, 0);
  return size;
}

std::string OpenFailureReason(int error) {
  // strerror(EISDIR) would call a FIFO or a device a folder, on a second line after the open's right one.
  if (error == EISDIR) return {};
  return std::string("cannot be opened") + (error ? std::string(" (") + std::strerror(error) + ")" : "");
}

bool ReadWholeFile(const std::u16string& path, std::vector<uint8_t>& out, size_t maxBytes, std::string* reason) {
  std::string unused;
  std::string& why = reason ? *reason : unused;
  int error = 0;
  std::unique_ptr<HookedFile> file = HookedFile::Open(path, &error);
  if (!file) {
    why = OpenFailureReason(error);
    return false;
  }
  int64_t size = file->Size();
  if (size < 0) {
    why = "its size cannot be read";
    return false;
  }
  if (static_cast<uint64_t>(size) > maxBytes) {
    why = "larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  out.resize(static_cast<size_t>(size));
  if (file->Read(out.data(), out.size()) == out.size()) return true;
  why = "cannot be read to its end";
  return false;
}

}  // namespace kit::detail

int DxInstallFileHooks(const stFileHookTable* table) {
  std::lock_guard<std::mutex> lock(kit::detail::hooksMutex);
  kit::detail::installedHooks = table ? *table : kit::detail::kDiskHooks;
  return 0;
}
