// The kit's handle table; see handle_table.h.
#include "kit/internal/handle_table.h"

#include <unordered_map>
#include <vector>

namespace kit::detail {
namespace {

struct Table {
  std::mutex mutex;
  std::unordered_map<int, std::shared_ptr<HandleObject>> objects;
  int next = 1;
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

void HandleObject::BeginWork() {
  std::lock_guard<std::mutex> lock(workMutex_);
  ++workers_;
}

void HandleObject::EndWork() {
  {
    std::lock_guard<std::mutex> lock(workMutex_);
    --workers_;
  }
  workDone_.notify_all();
}

void HandleObject::WaitForWork() {
  std::unique_lock<std::mutex> lock(workMutex_);
  workDone_.wait(lock, [this] { return workers_ == 0; });
}

int AddHandle(std::shared_ptr<HandleObject> object) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Numbers run up to INT_MAX before this could repeat; a session never gets near that.
  int handle = t.next++;
  t.objects.emplace(handle, std::move(object));
  return handle;
}

std::shared_ptr<HandleObject> FindAnyHandle(int handle) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(handle);
  return it == t.objects.end() ? nullptr : it->second;
}

std::shared_ptr<HandleObject> FindHandle(int handle, HandleKind kind) {
  std::shared_ptr<HandleObject> object = FindAnyHandle(handle);
  return object && object->Kind() == kind ? object : nullptr;
}

bool RemoveHandle(int handle) {
  std::shared_ptr<HandleObject> object;
  {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.objects.find(handle);
    if (it == t.objects.end()) return false;
    object = std::move(it->second);
    t.objects.erase(it);
  }
  object->WaitForWork();
  return true;  // the object dies here, on the caller's thread, unless a worker still holds a reference
}

void RemoveAllHandles(const HandleKind* kind) {
  std::vector<std::shared_ptr<HandleObject>> removed;
  {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    for (auto it = t.objects.begin(); it != t.objects.end();) {
      if (!kind || it->second->Kind() == *kind) {
        removed.push_back(std::move(it->second));
        it = t.objects.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& object : removed) object->WaitForWork();
}

int CountHandles(HandleKind kind) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  int n = 0;
  for (const auto& entry : t.objects) n += entry.second->Kind() == kind;
  return n;
}

}  // namespace kit::detail
