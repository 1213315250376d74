// Finishing one background load at once, for a caller that needs the loaded thing now rather than over the
// next frames (the per-frame pump in DxProcessMessages finishes the rest in its own time).
#pragma once

namespace kit {

/// Main thread only. Waits for the worker still loading the handle (image, sound or file read), then runs
/// the load's main-thread finish (a texture upload) at once, ahead of the frame pump. Answers the handle's
/// load state afterwards: 0 ready, -1 failed or not a live handle. A handle already finished answers at once.
int FinishLoadNow(int handle);

}  // namespace kit
