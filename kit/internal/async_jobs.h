// Loading on the kit's own threads. A load is split in two: the work (open through the file hooks, decode)
// runs on a small worker pool, and the finish (anything that must happen on the main thread, such as a
// texture upload) runs during DxProcessMessages. Only after the finish does the handle report 0 (ready).
// With asynchronous loading off both halves run at once on the caller's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "kit/internal/handle_table.h"

namespace kit::detail {

// work runs on a worker (or inline) and returns false on failure; finish runs on the main thread only when
// work succeeded and the handle is still live, and returns false on failure. The handle's state is 1 while
// the load is pending, then 0 or -1. finishBytes, when given, tells (after the work) how many bytes the
// finish hands to the renderer, which the per-frame pump counts against its budget. Returns the handle,
// already added to the table.
int SubmitLoad(std::shared_ptr<HandleObject> object, std::function<bool()> work,
               std::function<bool()> finish, std::function<size_t()> finishBytes = nullptr);

bool AsyncLoadEnabled();
void SetAsyncLoadEnabled(bool on);

// The bytes of finishes one frame's pump runs at most, past its first finish: an upload of a 1920 x 1080
// image costs milliseconds, so a frame that finished every waiting load at once would stall.
inline constexpr size_t kFramePumpBudgetBytes = size_t(4) << 20;

// Runs the main-thread halves of finished loads in the order their work ended, stopping once the finishes
// run have handed budgetBytes to the renderer (the first always runs, however large). DxProcessMessages
// pumps with kFramePumpBudgetBytes; the rest wait for the next frame.
void PumpLoadCompletions(size_t budgetBytes = SIZE_MAX);
// Waits for every worker and runs every pending finish (shutdown, tests).
void DrainLoads();
// Waits for the worker of one handle and runs that load's finish alone, out of turn (main thread); the
// other finished loads keep their order for the pump.
void FinishOneLoad(int handle);
// Waits at most timeoutMs of real time until no load is queued or running on a worker; true when none is.
// The finishes stay for the next DxProcessMessages.
bool WaitForWorkersIdle(int timeoutMs);
// Stops the worker pool; it starts again on the next asynchronous load.
void StopLoadWorkers();

}  // namespace kit::detail
