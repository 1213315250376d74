// Tarvo::CReadFile over the kit's file-read handles; see CReadFile.h.
#include "engine/CReadFile.h"

#include "kit/dx_file.h"

namespace Tarvo {

CReadFile::CReadFile(const std::u16string& path) : path_(path) {
  if (path_.empty()) return;
  handle_ = DxOpenFileHandle(path_.c_str(), 0);
  if (handle_ != 0) size_ = DxGetFileSize(path_.c_str());
}

CReadFile::~CReadFile() {
  if (handle_ != 0) DxCloseFileHandle(handle_);
}

uint32_t CReadFile::Read(void* buffer, uint32_t count) {
  if (handle_ == 0) return 0;
  // -1 from the kit (an open that failed in the background) reads as nothing.
  const int64_t n = DxReadFileHandle(buffer, count, handle_);
  return n > 0 ? static_cast<uint32_t>(n) : 0;
}

bool CReadFile::Seek(int64_t offset, int origin) {
  return handle_ != 0 && DxSeekFileHandle(handle_, offset, origin) == 0;
}

int64_t CReadFile::Tell() { return handle_ != 0 ? DxTellFileHandle(handle_) : -1; }

}  // namespace Tarvo
