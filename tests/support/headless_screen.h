// The kit started afresh and headless on a back buffer of a given size, for tests that execute the draw queue
// and read pixels; StartHeadlessScreen also gives it the screen scaling of a window that size.
#pragma once

#include <gtest/gtest.h>

#include "engine/frame_pump.h"
#include "engine/graphic_cache.h"
#include "engine/scene_frame.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"

namespace testsupport {

// Shuts the kit down (whatever an earlier test left running) and starts it headless. What the engine keeps
// of the kit it talked to goes with it: the graphic cache's handles (an earlier test's talk pictures would
// otherwise be found there, dead), and the clear colour, which the scenes hand the kit only when it differs
// from the one they gave last (g_ClearColor); both go back to their start values, as in a program that has
// drawn nothing yet.
inline ::testing::AssertionResult StartHeadlessKit(int width, int height) {
  DxShutdown();
  ClearGraphicCache();
  kit::testing::EnableHeadless();
  if (DxSetScreenMode(width, height, 32, 60) != 0) return ::testing::AssertionFailure() << "screen mode refused";
  if (DxInit() != 0) return ::testing::AssertionFailure() << "the kit did not start";
  g_ClearColor = 0xFF000000u;
  SetKitClearColor(g_ClearColor);
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult StartHeadlessScreen(int width = 1920, int height = 1080) {
  ::testing::AssertionResult started = StartHeadlessKit(width, height);
  if (!started) return started;
  g_WindowWidth = width;
  g_WindowHeight = height;
  ApplyScreenScaling(-1);
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
