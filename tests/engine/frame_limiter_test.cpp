// The frame limiter over the kit's manual clock, the measured rate in the title, and the letterbox bars
// of a headless frame.
#include <gtest/gtest.h>

#include "engine/frame_pump.h"
#include "engine/scene_frame.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/clock.h"
#include "kit/testing/headless.h"
#include "kit/testing/pixels.h"
#include "support/game_state.h"

namespace {

class LimiterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetGameState();
    kit::testing::UseManualClock(5000000, 1);
  }
  void TearDown() override {
    kit::testing::UseRealClock();
    testsupport::ResetGameState();
  }
  // Starts pacing as after the first presented frame.
  static void StartPacing() {
    g_MainLoopRunning = 1;
    g_HasFlipped = 1;
    LimitFrameRate();
    ASSERT_NE(g_LastFrameTimeUs, 0);
  }
};

}  // namespace

TEST_F(LimiterTest, SixtyFramesTakeExactlyOneSecond) {
  StartPacing();
  const int64_t start = g_LastFrameTimeUs;
  for (int i = 0; i < 60; ++i) LimitFrameRate();
  EXPECT_EQ(g_LastFrameTimeUs - start, 1000000);
  // Each frame sleeps whole milliseconds, 2 ms short of its length, and spins the rest.
  std::vector<int> waits = kit::testing::WaitLog();
  ASSERT_EQ(waits.size(), 60u);
  for (int ms : waits) EXPECT_EQ(ms, 14);
}

TEST_F(LimiterTest, NoPacingBeforeTheFirstFlip) {
  g_VSyncOn = 1;
  g_HasFlipped = 0;
  for (int i = 0; i < 30; ++i) LimitFrameRate();
  EXPECT_EQ(g_LastFrameTimeUs, 0);
  EXPECT_TRUE(kit::testing::WaitLog().empty());
  EXPECT_EQ(g_LimiterFrames, 30u);
}

TEST_F(LimiterTest, PacingWaitsForALightFrameOrTenFrames) {
  g_VSyncOn = 0;
  g_UpdateTimeUs = 8000;
  for (int i = 0; i < 10; ++i) LimitFrameRate();
  EXPECT_EQ(g_LastFrameTimeUs, 0);
  LimitFrameRate();  // the eleventh frame starts pacing however heavy
  EXPECT_NE(g_LastFrameTimeUs, 0);
}

TEST_F(LimiterTest, ZeroFpsNeverWaitsButCounts) {
  g_TargetFps = 0;
  StartPacing();
  for (int i = 0; i < 100; ++i) LimitFrameRate();
  EXPECT_TRUE(kit::testing::WaitLog().empty());
  EXPECT_EQ(g_LimiterFrames, 101u);
}

TEST_F(LimiterTest, MeasuredRateInTheTitle) {
  StartPacing();  // the first measurement covers the clock since 0, so it shows a rate near 0
  EXPECT_EQ(kit::testing::WindowTitle(), u"Quillmoor ver1.03 FPS[0]");
  // 10 ms of scene work per frame: the window closes on the 61st frame after 1.01 s, which rounds to 60.
  for (int i = 0; i < 61; ++i) {
    kit::testing::AdvanceClockUs(10000);
    LimitFrameRate();
  }
  EXPECT_EQ(g_Fps, 60);
  EXPECT_EQ(kit::testing::WindowTitle(), u"Quillmoor ver1.03 FPS[60]");
  g_FpsDisplayMode = 0;
  for (int i = 0; i < 61; ++i) {
    kit::testing::AdvanceClockUs(10000);
    LimitFrameRate();
  }
  EXPECT_EQ(kit::testing::WindowTitle(), u"Quillmoor ver1.03");
}

TEST(Letterbox, BarsOfAHeadlessFrame) {
  struct Case { const char* name; int width, height; int x, y; bool bar; };
  const Case kCases[] = {
      {"top bar", 1920, 1200, 500, 0, true},        {"last row of the top bar", 1920, 1200, 500, 59, true},
      {"picture top", 1920, 1200, 500, 60, false},  {"picture bottom", 1920, 1200, 500, 1139, false},
      {"bottom bar", 1920, 1200, 500, 1140, true},  {"last row", 1920, 1200, 1919, 1199, true},
      {"left bar", 2560, 1080, 319, 500, true},     {"picture left", 2560, 1080, 320, 500, false},
      {"picture right", 2560, 1080, 2239, 500, false}, {"right bar", 2560, 1080, 2240, 500, true},
      {"no bars at 1280x720", 1280, 720, 0, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::ResetGameState();
    kit::testing::EnableHeadless();
    g_WindowWidth = c.width;
    g_WindowHeight = c.height;
    ApplyScreenScaling(-1);
    DxSetScreenMode(c.width, c.height, 32, 60);
    ASSERT_EQ(DxInit(), 0);
    DxSetClearColor(255, 255, 255, 0);
    DxClearDrawTarget(nullptr);
    FlipScreen();
    EXPECT_EQ(kit::testing::PresentedPixel(c.x, c.y), c.bar ? 0xFF000000u : 0xFFFFFFFFu);
    DxShutdown();
  }
  testsupport::ResetGameState();
}
