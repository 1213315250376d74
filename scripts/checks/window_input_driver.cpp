// Quick clicks and key taps in a real window: the kit's window, its input read once a frame as the game reads
// it, while window_input.sh has the X server press and release the left button, and then the Z key, at once.
//   window_input_driver <presses>   prints "ready" once the window is up, then a line for each press read;
//                                   exits 0 once it has read that many clicks and key presses, 1 when they do
//                                   not come within a minute
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "kit/dx_input.h"
#include "kit/dx_system.h"
#include "kit/dx_time.h"

namespace {

constexpr int kZ = 0x2C;
constexpr int kFrameMs = 16;
constexpr int kReadyFrame = 10;      // frames pumped before the taps are asked for
constexpr int kMaxFrames = 60 * 60;  // a minute of frames

// A button's reads: a press is a read down after a read up; framesDown counts every read down.
struct PressCount {
  bool wasDown = false;
  int presses = 0;
  int framesDown = 0;
  void Read(bool down, const char* what, int frame) {
    if (down && !wasDown) {
      ++presses;
      std::printf("%s press %d read on frame %d\n", what, presses, frame);
      std::fflush(stdout);
    }
    framesDown += down ? 1 : 0;
    wasDown = down;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int wanted = argc == 2 ? std::atoi(argv[1]) : 0;
  if (wanted <= 0 || DxSetScreenMode(640, 480, 32, 60) != 0 || DxInit() != 0) return 1;
  PressCount clicks, keys;
  int frame = 0;
  while (frame < kMaxFrames && DxProcessMessages() == 0) {
    ++frame;
    clicks.Read((DxGetMouseButtons() & 1) != 0, "click", frame);
    uint8_t keyState[256];
    DxGetKeyboardState(keyState);
    keys.Read(keyState[kZ] != 0, "key", frame);
    if (frame == kReadyFrame) {
      std::printf("ready\n");
      std::fflush(stdout);
    }
    if (clicks.presses >= wanted && keys.presses >= wanted && !clicks.wasDown && !keys.wasDown) break;
    DxWaitMs(kFrameMs);
  }
  DxShutdown();
  std::printf("clicks read: %d (%d frames down), key presses read: %d (%d frames down)\n", clicks.presses,
              clicks.framesDown, keys.presses, keys.framesDown);
  return clicks.presses == wanted && keys.presses == wanted ? 0 : 1;
}
