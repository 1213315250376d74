// The kit started headless on a 1920 x 1080 back buffer with the screen scaling of a window that size, for
// benchmarks that execute the draw queue.
#pragma once

#include "engine/frame_pump.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"

inline void StartHeadlessScreen() {
  kit::testing::EnableHeadless();
  DxSetScreenMode(1920, 1080, 32, 60);
  DxInit();
  g_WindowWidth = 1920;
  g_WindowHeight = 1080;
  ApplyScreenScaling(-1);
}
