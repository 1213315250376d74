// Test seam of the kit's handle table and loading pool: live handles counted by kind (to catch leaks),
// bare handles whose load state a test drives, and the loading threads finished or stopped on demand.
#pragma once

#include <memory>

namespace kit::testing {

enum class HandleKind { Image, Sound, File };

/// Live handles of a kind; tests compare it with a baseline taken at the start.
int LiveHandles(HandleKind kind);
/// The object a live handle names, as an opaque identity (equal for as long as the handle lives); null
/// when the handle is not live.
const void* HandleIdentity(int handle);
/// The same, null also when the handle is of another kind.
const void* HandleIdentity(int handle, HandleKind kind);

/// Keeps the handle's object alive past the handle's deletion (null when the handle is not live), so a
/// test chooses the thread on which the object dies.
std::shared_ptr<const void> HoldHandleObject(int handle);

/// A handle with nothing behind it but a load state (1 loading, 0 ready, -1 failed) the test sets, for
/// code that waits on kit loads. Removed by RemoveTestHandle.
int AddTestHandle(HandleKind kind, int loadState);
void SetTestHandleState(int handle, int loadState);
/// False when the handle is not live.
bool RemoveTestHandle(int handle);

/// Waits for every loading thread and runs every pending main-thread finish.
void FinishPendingLoads();
/// Waits at most timeoutMs of real time until the loading threads have nothing queued or running; true
/// when they are idle. Finished loads still complete in the next DxProcessMessages, as in any frame.
bool WaitForLoadingThreadsIdle(int timeoutMs);
/// Runs the main-thread finish of every load done so far, as DxProcessMessages does each frame.
void RunFinishedLoads();
/// Stops the loading threads; they start again on the next asynchronous load.
void StopLoadWorkers();

}  // namespace kit::testing
