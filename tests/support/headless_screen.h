// The kit started headless on a back buffer of the given size, with the screen scaling of a window that
// size, for tests that execute the draw queue and read pixels. The caller shuts the kit down first.
#pragma once

#include <gtest/gtest.h>

#include "engine/frame_pump.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"

namespace testsupport {

inline ::testing::AssertionResult StartHeadlessScreen(int width = 1920, int height = 1080) {
  kit::testing::EnableHeadless();
  if (DxSetScreenMode(width, height, 32, 60) != 0) return ::testing::AssertionFailure() << "screen mode refused";
  if (DxInit() != 0) return ::testing::AssertionFailure() << "the kit did not start";
  g_WindowWidth = width;
  g_WindowHeight = height;
  ApplyScreenScaling(-1);
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
