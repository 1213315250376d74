// Child processes a test starts (stand-in updaters, restarted games): whether any is left, and reaping
// them all so none outlives its test.
#pragma once

#include <sys/wait.h>

#include <cerrno>

namespace testsupport {

inline bool NoChildProcessLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

// Waits for every child to end.
inline void ReapChildProcesses() {
  while (waitpid(-1, nullptr, 0) > 0) {
  }
}

}  // namespace testsupport
