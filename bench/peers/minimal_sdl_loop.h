// The yardstick for frame and start-up costs: the least an SDL program does each frame, written in plain
// SDL2 beside the kit (bench/peers/ measures SDL itself, so it alone in bench/ sees SDL's headers).
#pragma once

namespace peers {

// A 1920 x 1080 window as the kit makes one: headless, SDL's dummy video driver and software renderer on a
// hidden window; otherwise a shown window on SDL's own driver with an accelerated renderer and v-sync (the
// software renderer when there is none).
class MinimalSdlLoop {
 public:
  MinimalSdlLoop() = default;
  ~MinimalSdlLoop();
  MinimalSdlLoop(const MinimalSdlLoop&) = delete;
  MinimalSdlLoop& operator=(const MinimalSdlLoop&) = delete;

  // False (and nothing held) when SDL could not start the window or the renderer.
  bool Start(bool headless = true);
  // One frame: pending events polled, the back buffer cleared, presented.
  void Frame();

 private:
  void* window_ = nullptr;
  void* renderer_ = nullptr;
  int frame_ = 0;
};

}  // namespace peers
