// The kit's handle table; see handle_table.h.
#include "kit/internal/handle_table.h"

#include <algorithm>
#include <vector>

namespace kit::detail {
namespace {

// Entries stay in ascending handle order because numbers are handed out in order and appended, so a lookup
// is a binary search. A removed entry keeps its number with a null object until the dead entries outnumber
// the live ones; they are then squeezed out in place. The vector's storage is kept, so once it has grown to
// the peak number of handles, adding and removing allocate nothing.
struct Entry {
  int handle;
  std::shared_ptr<HandleObject> object;  // null once removed
};

struct Table {
  std::mutex mutex;
  std::vector<Entry> entries;
  size_t dead = 0;  // entries with a null object
  int next = 1;
};

Table& TheTable() {
  static Table table;
  return table;
}

std::vector<Entry>::iterator FindEntry(Table& t, int handle) {
  auto it = std::lower_bound(t.entries.begin(), t.entries.end(), handle,
                             [](const Entry& e, int h) { return e.handle < h; });
  return it != t.entries.end() && it->handle == handle && it->object ? it : t.entries.end();
}

// Drops dead entries from the end (the usual case: the newest handle, made for one draw, is removed first)
// and squeezes out the rest once they are half the table, which keeps the work per removal constant.
void DropDeadEntries(Table& t) {
  while (!t.entries.empty() && !t.entries.back().object) {
    t.entries.pop_back();
    --t.dead;
  }
  if (t.dead * 2 > t.entries.size()) {
    std::erase_if(t.entries, [](const Entry& e) { return !e.object; });
    t.dead = 0;
  }
}

// One mutex and condition variable for the work counts of every object: they outlive every object, so a
// worker can signal after its object is gone.
std::mutex& WorkMutex() {
  static std::mutex mutex;
  return mutex;
}

std::condition_variable& WorkDone() {
  static std::condition_variable done;
  return done;
}

}  // namespace

std::atomic<uint64_t> handleRemovals{0};  // bumped under the table's mutex, read without it

void HandleObject::BeginWork() {
  std::lock_guard<std::mutex> lock(WorkMutex());
  ++workers_;
}

void HandleObject::EndWork() {
  {
    std::lock_guard<std::mutex> lock(WorkMutex());
    --workers_;
  }
  WorkDone().notify_all();
}

void HandleObject::WaitForWork() {
  std::unique_lock<std::mutex> lock(WorkMutex());
  WorkDone().wait(lock, [this] { return workers_ == 0; });
}

int AddHandle(std::shared_ptr<HandleObject> object) {
  if (!object) return -1;  // a null entry stands for a removed handle
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Numbers run up to INT_MAX before this could repeat; a session never gets near that.
  int handle = t.next++;
  t.entries.push_back(Entry{handle, std::move(object)});
  return handle;
}

std::shared_ptr<HandleObject> FindAnyHandle(int handle) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = FindEntry(t, handle);
  return it == t.entries.end() ? nullptr : it->object;
}

std::shared_ptr<HandleObject> FindHandle(int handle, HandleKind kind) {
  std::shared_ptr<HandleObject> object = FindAnyHandle(handle);
  if (!object || object->Kind() != kind) return nullptr;
  return object;
}

bool RemoveHandle(int handle) {
  std::shared_ptr<HandleObject> object;
  {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = FindEntry(t, handle);
    if (it == t.entries.end()) return false;
    object = std::move(it->object);
    ++t.dead;
    handleRemovals.fetch_add(1, std::memory_order_release);
    DropDeadEntries(t);
  }
  object->WaitForWork();
  return true;  // the object dies here, on the caller's thread, unless a worker still holds a reference
}

void RemoveAllHandles(const HandleKind* kind) {
  std::vector<std::shared_ptr<HandleObject>> removed;
  {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    for (Entry& e : t.entries) {
      if (e.object && (!kind || e.object->Kind() == *kind)) {
        removed.push_back(std::move(e.object));
        ++t.dead;
      }
    }
    if (!removed.empty()) handleRemovals.fetch_add(1, std::memory_order_release);
    DropDeadEntries(t);
  }
  for (auto& object : removed) object->WaitForWork();
}

int CountHandles(HandleKind kind) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  int n = 0;
  for (const Entry& e : t.entries) n += e.object && e.object->Kind() == kind;
  return n;
}

}  // namespace kit::detail
