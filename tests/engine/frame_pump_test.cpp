// Screen scaling, letterbox bars and frame lengths of the frame pump.
#include "engine/frame_pump.h"

#include <gtest/gtest.h>

#include "engine/scene_frame.h"
#include "support/game_state.h"

namespace {

struct ScalingCase {
  const char* name;
  int width, height;
  double scale;
  float letterboxX, letterboxY;
};

const ScalingCase kScalingCases[] = {
    {"virtual size", 1920, 1080, 1.0, 0.0f, 0.0f},
    {"1280x720", 1280, 720, 1280.0 / 1920.0, 0.0f, 0.0f},
    {"960x540", 960, 540, 0.5, 0.0f, 0.0f},
    {"taller 1920x1200", 1920, 1200, 1.0, 0.0f, 60.0f},
    {"wider 2560x1080", 2560, 1080, 1.0, 320.0f, 0.0f},
    {"small and tall 800x800", 800, 800, 800.0 / 1920.0, 0.0f, 0.5f * (800 - 1080 * (800.0f / 1920.0f))},
};

}  // namespace

// Each case resets the game state so nothing from the previous window size carries over. Passing
// -1 chooses no render-width entry, so the mode index stays -1 and the width factor stays 1.
TEST(ScreenScaling, ScaleAndLetterbox) {
  for (const ScalingCase& c : kScalingCases) {
    SCOPED_TRACE(c.name);
    testsupport::ResetGameState();
    g_WindowWidth = c.width;
    g_WindowHeight = c.height;
    ApplyScreenScaling(-1);
    EXPECT_DOUBLE_EQ(g_ScreenScale, c.scale);
    EXPECT_FLOAT_EQ(g_LetterboxX, c.letterboxX);
    EXPECT_FLOAT_EQ(g_LetterboxY, c.letterboxY);
    EXPECT_EQ(g_ScreenModeIndex, -1);
    EXPECT_DOUBLE_EQ(g_RenderWidthFactor, 1.0);
  }
}

// Setting g_RenderWidths[2] to 960 gives a factor of 2.0, which matches 1920 / 960. An index past
// the table falls back to mode -1 and factor 1, as a zero entry does for index 0.
TEST(ScreenScaling, RenderWidthEntries) {
  testsupport::ResetGameState();
  g_RenderWidths[2] = 960;
  ApplyScreenScaling(2);
  EXPECT_EQ(g_ScreenModeIndex, 2);
  EXPECT_DOUBLE_EQ(g_RenderWidthFactor, 2.0);
  ApplyScreenScaling(10);  // past the table: no entry, factor 1
  EXPECT_EQ(g_ScreenModeIndex, -1);
  EXPECT_DOUBLE_EQ(g_RenderWidthFactor, 1.0);
  ApplyScreenScaling(0);  // a zero entry keeps the factor at 1
  EXPECT_EQ(g_ScreenModeIndex, 0);
  EXPECT_DOUBLE_EQ(g_RenderWidthFactor, 1.0);
}

// SetScreenSize is ignored once g_EngineReady is set. The final reset keeps that flag from leaking
// into later tests.
TEST(ScreenScaling, SetScreenSizeOnlyBeforeTheEngine) {
  testsupport::ResetGameState();
  SetScreenSize(1280, 720);
  EXPECT_EQ(g_WindowWidth, 1280);
  EXPECT_EQ(g_WindowHeight, 720);
  g_EngineReady = 1;
  SetScreenSize(960, 540);
  EXPECT_EQ(g_WindowWidth, 1280);
  testsupport::ResetGameState();
}

// FrameLengthUs spreads one second over fps frames, each of them floor(1000000 / fps) or one
// microsecond longer. At 7 fps, 7 × 142857 = 999999, so exactly one phase gets 142858. At 60 fps,
// 60 × 16666 = 999960, so 40 phases get 16667.
TEST(FrameLength, SixtyFramesLastExactlyOneSecond) {
  for (int fps : {60, 59, 30, 144, 1, 7}) {
    SCOPED_TRACE(fps);
    int64_t total = 0;
    for (int64_t phase = 0; phase < fps; ++phase) {
      int64_t length = FrameLengthUs(phase, fps);
      EXPECT_GE(length, 1000000 / fps);
      EXPECT_LE(length, 1000000 / fps + 1);
      total += length;
    }
    EXPECT_EQ(total, 1000000);
  }
  // At 60 fps, phase 0 is one of the long frames and phase 1 is a short one.
  EXPECT_EQ(FrameLengthUs(1, 60), 16666);
  EXPECT_EQ(FrameLengthUs(0, 60), 16667);
}
