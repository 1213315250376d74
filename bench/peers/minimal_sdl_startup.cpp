// The start-up benchmark's peer program: the least an SDL program does before its first frame is on
// screen. It opens the window as the kit would (headless with QUILLMOOR_HEADLESS=1), clears and presents one
// frame, then writes one byte to the descriptor named by QUILLMOOR_FIRST_PRESENT_FD, as the game does, and
// presents two more frames before it ends.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "bench/peers/minimal_sdl_loop.h"

namespace {

void SignalFirstPresent() {
  const char* text = std::getenv("QUILLMOOR_FIRST_PRESENT_FD");
  if (!text || !*text) return;
  const int fd = std::atoi(text);
  const char byte = 1;
  while (write(fd, &byte, 1) < 0 && errno == EINTR) {
  }
  close(fd);
}

}  // namespace

int main() {
  const char* headless = std::getenv("QUILLMOOR_HEADLESS");
  peers::MinimalSdlLoop loop;
  if (!loop.Start(headless && std::strcmp(headless, "1") == 0)) return 1;
  loop.Frame();
  SignalFirstPresent();
  loop.Frame();
  loop.Frame();
  return 0;
}
