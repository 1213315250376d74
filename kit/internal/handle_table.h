// One table for every kind of kit handle (images, sounds, file-read handles). Handle numbers count up and
// are never reused, so a stale copy can never name a newer object. The table is thread-safe; the objects
// it holds say for themselves which thread may touch what.
#pragma once

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace kit::detail {

enum class HandleKind { Image, Sound, File };

// What every handle carries: its kind and its load state (1 loading, 0 ready, -1 failed). A load that runs
// on a worker thread marks the object done when it has finished with it, so deletion can wait for that.
class HandleObject {
 public:
  explicit HandleObject(HandleKind kind) : kind_(kind) {}
  virtual ~HandleObject() = default;
  HandleObject(const HandleObject&) = delete;
  HandleObject& operator=(const HandleObject&) = delete;

  HandleKind Kind() const { return kind_; }
  int LoadState() const { return state_.load(std::memory_order_acquire); }
  void SetLoadState(int state) { state_.store(state, std::memory_order_release); }

  // The worker's side of a load: marks the start and the end of the work that touches this object.
  // EndWork touches the object only while its count says work is running, so the object may be destroyed
  // by a waiter the moment the count reaches 0.
  void BeginWork();
  void EndWork();
  // Blocks until no worker is touching this object.
  void WaitForWork();

 private:
  HandleKind kind_;
  std::atomic<int> state_{0};
  int workers_ = 0;  // under the table-wide work mutex
};

// Adds an object and returns its new handle (positive, never reused); -1 for a null object.
int AddHandle(std::shared_ptr<HandleObject> object);
// The object of a live handle of the given kind, or null.
std::shared_ptr<HandleObject> FindHandle(int handle, HandleKind kind);
template <class T>
std::shared_ptr<T> FindHandleAs(int handle, HandleKind kind) {
  return std::static_pointer_cast<T>(FindHandle(handle, kind));
}
// The object of any live handle, or null.
std::shared_ptr<HandleObject> FindAnyHandle(int handle);
// Removes a handle after waiting for its worker. False when the handle is not live.
bool RemoveHandle(int handle);
// Removes every handle of a kind (all kinds when kind is null), waiting for their workers.
void RemoveAllHandles(const HandleKind* kind);
// Number of live handles of a kind: tests compare it with a baseline to catch leaks.
int CountHandles(HandleKind kind);
// Counts removals (by RemoveHandle or RemoveAllHandles) since the program started. Read without the table's
// lock: an object found before an unchanged count is still in the table.
extern std::atomic<uint64_t> handleRemovals;
inline uint64_t RemovalCount() { return handleRemovals.load(std::memory_order_acquire); }

}  // namespace kit::detail
