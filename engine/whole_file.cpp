// ReadWholeFile over Tarvo::File; see whole_file.h.
#include "engine/whole_file.h"

#include <memory>

#include "engine/file_mount.h"

namespace loader {

WholeFile ReadWholeFile(Tarvo::File::IReadFile* file, int64_t maxBytes) {
  WholeFile whole;
  if (!file || !file->IsValid()) {
    whole.failure = kCannotBeOpened;
    return whole;
  }
  const int64_t size = file->GetSize();
  // IReadFile reads at most 4 GiB - 1 at a time; no data file comes near that, so it is a cap too.
  if (size < 0 || size > maxBytes || size > int64_t(UINT32_MAX)) {
    whole.failure = kAboveTheCap;
    return whole;
  }
  whole.bytes.resize(static_cast<size_t>(size));
  if (!file->Seek(0, 0) || file->Read(whole.bytes.data(), static_cast<uint32_t>(size)) != uint32_t(size)) {
    whole.bytes = {};
    whole.failure = "shorter than its size";
  }
  return whole;
}

WholeFile ReadWholeFile(const char16_t* path, int64_t maxBytes) {
  std::unique_ptr<Tarvo::File::IReadFile> file(path && path[0] ? OpenReadFile(path, 0, 1, 0) : nullptr);
  return ReadWholeFile(file.get(), maxBytes);
}

}  // namespace loader
