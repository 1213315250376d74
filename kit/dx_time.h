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
