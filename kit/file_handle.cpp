// File-read handles: a file opened through the file hooks and held whole in memory, so reads and seeks are
// plain copies that any one thread can make once the open has finished. The open runs on the loading
// threads while asynchronous loading is on.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "kit/dx_file.h"
#include "kit/internal/async_jobs.h"
#include "kit/internal/handle_table.h"
#include "kit/internal/hooked_file.h"

namespace kit::detail {
namespace {

class FileHandleObject : public HandleObject {
 public:
  FileHandleObject() : HandleObject(HandleKind::File) {}
  // Written only by the open's work; read only after opened_ has left 1 (release/acquire pairs them).
  std::vector<uint8_t> data;
  // 1 while the open is pending, 0 once the data is complete, -1 when the open failed.
  std::atomic<int> opened{1};
  // Touched only by the thread using the handle.
  int64_t position = 0;
};

std::shared_ptr<FileHandleObject> FindFile(int handle) {
  return FindHandleAs<FileHandleObject>(handle, HandleKind::File);
}

// The handle's object once its open has finished successfully; waits for an open in progress.
std::shared_ptr<FileHandleObject> FindOpenedFile(int handle) {
  std::shared_ptr<FileHandleObject> file = FindFile(handle);
  if (!file) return nullptr;
  if (file->opened.load(std::memory_order_acquire) == 1) file->WaitForWork();
  return file->opened.load(std::memory_order_acquire) == 0 ? file : nullptr;
}

}  // namespace
}  // namespace kit::detail

using kit::detail::FileHandleObject;

int DxOpenFileHandle(const char16_t* path, int) {
  if (!path || !*path) return 0;
  auto file = std::make_shared<FileHandleObject>();
  FileHandleObject* raw = file.get();
  std::u16string name(path);
  int handle = kit::detail::SubmitLoad(
      file,
      [raw, name] {
        bool ok = kit::detail::ReadWholeFile(name, raw->data);
        raw->opened.store(ok ? 0 : -1, std::memory_order_release);
        return ok;
      },
      nullptr);
  if (file->LoadState() == -1) {  // a synchronous open that failed leaves no handle behind
    kit::detail::RemoveHandle(handle);
    return 0;
  }
  return handle;
}

int64_t DxReadFileHandle(void* buffer, int64_t size, int handle) {
  auto file = kit::detail::FindOpenedFile(handle);
  if (!file || size < 0 || (!buffer && size > 0)) return -1;
  int64_t left = static_cast<int64_t>(file->data.size()) - file->position;
  int64_t n = std::min(size, std::max<int64_t>(left, 0));
  if (n > 0) std::memcpy(buffer, file->data.data() + file->position, static_cast<size_t>(n));
  file->position += n;
  return n;
}

int DxSeekFileHandle(int handle, int64_t offset, int origin) {
  auto file = kit::detail::FindOpenedFile(handle);
  if (!file || origin < 0 || origin > 2) return -1;
  const int64_t size = static_cast<int64_t>(file->data.size());
  const int64_t base = origin == 0 ? 0 : origin == 1 ? file->position : size;
  // Both operands lie within [-2^63, 2^63) and base within [0, size], so only an offset beyond the
  // range of the file can fail; test it before adding.
  if (offset < -base || offset > size - base) return -1;
  file->position = base + offset;
  return 0;
}

int64_t DxTellFileHandle(int handle) {
  auto file = kit::detail::FindOpenedFile(handle);
  return file ? file->position : -1;
}

int DxCloseFileHandle(int handle) {
  if (!kit::detail::FindFile(handle)) return -1;
  return kit::detail::RemoveHandle(handle) ? 0 : -1;
}

int64_t DxGetFileSize(const char16_t* path) {
  if (!path || !*path) return -1;
  std::unique_ptr<kit::detail::HookedFile> file = kit::detail::HookedFile::Open(path);
  return file ? file->Size() : -1;
}

const void* DxGetFileHandleMemory(int handle) {
  auto file = kit::detail::FindFile(handle);
  if (!file || file->LoadState() != 0 || file->opened.load(std::memory_order_acquire) != 0) return nullptr;
  return file->data.data();
}

int64_t DxGetFileHandleMemorySize(int handle) {
  auto file = kit::detail::FindFile(handle);
  if (!file || file->LoadState() != 0 || file->opened.load(std::memory_order_acquire) != 0) return 0;
  return static_cast<int64_t>(file->data.size());
}
