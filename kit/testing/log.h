// The kit's log cap for tests: a run's log stops at 16 MiB, too much for a test to write.
#pragma once

#include <cstdint>

namespace kit::testing {

/// Caps the log at bytes from now on, counting afresh as a new run does (the pools of shares included) and
/// writing again if the cap had been reached; 0 or less goes back to the kit's own cap.
void SetLogCap(int64_t bytes);

}  // namespace kit::testing
