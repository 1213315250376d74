// The yardstick for headless frame costs: the least a headless SDL program does each frame, written in
// plain SDL2 beside the kit (bench/peers/ measures SDL itself, so it alone in bench/ sees SDL's headers).
#pragma once

namespace peers {

// SDL's dummy video driver and software renderer on a hidden 1920 x 1080 window, as the kit runs headless.
class MinimalSdlLoop {
 public:
  MinimalSdlLoop() = default;
  ~MinimalSdlLoop();
  MinimalSdlLoop(const MinimalSdlLoop&) = delete;
  MinimalSdlLoop& operator=(const MinimalSdlLoop&) = delete;

  // False (and nothing held) when SDL could not start the window or the renderer.
  bool Start();
  // One frame: pending events polled, the back buffer cleared, presented.
  void Frame();

 private:
  void* window_ = nullptr;
  void* renderer_ = nullptr;
  int frame_ = 0;
};

}  // namespace peers
