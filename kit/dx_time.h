// The kit's clocks and waits. Both clocks come from one monotonic source that tests can replace
// (kit/testing/clock.h).
#pragma once

#include <cstdint>

/// Milliseconds since an arbitrary start, masked to 31 bits (never negative; wraps after ~24.8 days).
int DxGetTickMs();
/// Microseconds since an arbitrary start; monotonic and never 0.
int64_t DxGetTimeUs();
/// Sleeps for the given milliseconds (0 or less returns at once). With an injected clock it advances the
/// clock instead of sleeping.
void DxWaitMs(int milliseconds);

namespace kit {

/// Gives the core up for about `microseconds`, at most 100 (0 or less returns at once): for loops that
/// wait on the clock and must not spin. With an injected clock it returns at once and leaves the clock
/// alone (its reads move it on); it is not recorded in the wait log.
void SleepBrieflyUs(int microseconds);

}  // namespace kit
