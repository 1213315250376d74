// A manual clock for tests: replaces the source of DxGetTimeUs, DxGetTickMs and DxWaitMs.
#pragma once

#include <cstdint>
#include <vector>

namespace kit::testing {

/// From now on the kit's clocks read a manual clock starting at startUs. Every read of DxGetTimeUs or
/// DxGetTickMs advances it by advancePerReadUs afterwards (so a spin on the clock ends), and DxWaitMs(ms)
/// advances it by ms * 1000 instead of sleeping. Clears the wait log.
void UseManualClock(int64_t startUs, int64_t advancePerReadUs);
/// Moves the manual clock on (no effect on the real clock).
void AdvanceClockUs(int64_t us);
/// The manual clock's reading, without advancing it.
int64_t ManualClockNowUs();
/// Every DxWaitMs argument since UseManualClock, in order.
std::vector<int> WaitLog();
/// Back to the real monotonic clock.
void UseRealClock();

}  // namespace kit::testing
