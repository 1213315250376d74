// The portrait decoration frame by frame: the expression timeline, the sway's bounds and rest angle, the
// gear's turn, and the three queued sprites.
#include "records/portrait_decoration.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"
#include "kit/testing/images.h"
#include "kit/testing/pixels.h"
#include "support/headless_screen.h"

namespace {

// Every test starts from a reset decoration and draw queue, 138 image sets and a fixed random
// seed, so whatever the decoration takes from the random source repeats from run to run.
class Portrait : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPortraitDecoration();
    ResetDrawQueueState();
    g_ImageSetCount = 138;
    InitImageSets();
    SeedRandom(12345);
  }
  void TearDown() override { ResetDrawQueueState(); }
  // One frame of the scene: the queue is emptied each frame.
  static void Frame() {
    // Clearing first leaves only this frame's commands in the queue, which the queue test counts.
    g_DrawQueue.clear();
    DrawPortraitDecoration();
  }
};

TEST_F(Portrait, ExpressionTimeline) {
  struct Case { const char* name; int start; int frames; int expected; };
  // Face 0 turns to 6 at frame 1800 and back at 2400, then to 6 again at 4200 = 2400 + 1800, so
  // the cycle repeats every 2400 frames; face 2 falls back to 0 at frame 240, while faces 1 and 4
  // are kept.
  const Case kCases[] = {
      {"neutral before 1800", 0, 1799, 0},  {"idle from 1800", 0, 1800, 6},     {"idle until 2400", 0, 2399, 6},
      {"neutral again at 2400", 0, 2400, 0}, {"idle again at 4200", 0, 4200, 6}, {"start face 239", 2, 239, 2},
      {"start face ends at 240", 2, 240, 0}, {"clear face stays", 1, 3000, 1},   {"failed-run face stays", 4, 3000, 4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case resets the decoration so its timeline starts over.
    ResetPortraitDecoration();
    g_PortraitExpression = c.start;
    for (int i = 0; i < c.frames; ++i) Frame();
    EXPECT_EQ(g_PortraitExpression, c.expected);
  }
}

TEST_F(Portrait, SwayStaysInItsBoundsAndEachPatternStartsAtRest) {
  int high[3] = {0, 0, 0}, low[3] = {0, 0, 0};
  int starts[3] = {0, 0, 0};
  for (int i = 0; i < 100'000; ++i) {
    const int before = g_PortraitSwayPattern;
    Frame();
    const int p = g_PortraitSwayPattern;
    // A change from rest to pattern p must land on angle p, one step of size p from 0.
    if (before == 0 && p != 0) {
      ++starts[p];
      EXPECT_EQ(g_PortraitSwayAngle, p) << "a pattern's first step starts from 0, frame " << i;
    }
    high[p] = std::max(high[p], g_PortraitSwayAngle);
    low[p] = std::min(low[p], g_PortraitSwayAngle);
  }
  EXPECT_GT(starts[1], 10);
  EXPECT_GT(starts[2], 10);
  EXPECT_EQ(high[1], 101);  // 0..100 inclusive: 101 steps up, then 201 down
  EXPECT_EQ(low[1], -100);
  // Pattern 2 moves twice as far per step: up to 202 and down to -200.
  EXPECT_EQ(high[2], 202);
  EXPECT_EQ(low[2], -200);
}

TEST_F(Portrait, GearTurnsOnceIn6553Point6FramesAndStaysWithinATurn) {
  // 6553 frames bring the angle to 65530, 10 units a frame; one frame more would be 65540, which
  // wraps past 65536 to 4.
  for (int i = 0; i < 6553; ++i) Frame();
  EXPECT_EQ(g_PortraitGearAngle, 65530);
  Frame();
  EXPECT_EQ(g_PortraitGearAngle, 4);  // one full turn and 4 units on
  // A million more frames check that the wrap keeps the angle within one turn.
  for (int i = 0; i < 1'000'000; ++i) DrawPortraitDecoration(), g_DrawQueue.clear();
  EXPECT_GE(g_PortraitGearAngle, 0);
  EXPECT_LT(g_PortraitGearAngle, 65536);
}

TEST_F(Portrait, QueuesBodyFaceAndGear) {
  g_ImageSets[kPortraitSet].Handles = {1};  // queued sprites only need a set that has a handle
  g_ImageSets[kPortraitGearSet].Handles = {2};
  for (int i = 0; i < 250; ++i) Frame();  // a sway pattern is under way
  g_PortraitExpression = 3;
  Frame();
  ASSERT_EQ(g_DrawQueue.size(), 3u);
  const int sway = g_PortraitSwayAngle;
  // A nonzero sway makes the body's angle check meaningful.
  ASSERT_NE(sway, 0);
  struct Expected { int slot; SpriteRect src, dst; uint16_t priority; int angle; uint32_t color; };
  // Body and face come from set 34 with the sway angle and colour 0xFF404040; the gear comes from
  // set 7 at its own angle, with colour 0xFFFFFFFF and a priority 10 above theirs.
  const Expected kSprites[] = {
      {34, {0, 24, 1161, 1156}, {889, -60, 1161, 1156}, 42367, sway, 0xFF404040},
      {34, {1161, 606, 236, 202}, {1325, 366, 236, 202}, 42367, sway, 0xFF404040},
      {7, {0, 0, 1395, 1395}, {850, -300, 1395, 1395}, 42377, g_PortraitGearAngle, 0xFFFFFFFF},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const stDrawCommand& c = g_DrawQueue[i];
    const Expected& e = kSprites[i];
    EXPECT_EQ(c.ImageSet, &g_ImageSets[size_t(e.slot)]);
    EXPECT_EQ(c.Priority, e.priority);
    EXPECT_EQ(c.Color, e.color);
    EXPECT_EQ(c.Image.Angle, e.angle);
    EXPECT_EQ(c.Image.Source.x, e.src.x);
    EXPECT_EQ(c.Image.Source.y, e.src.y);
    EXPECT_EQ(c.Image.Source.w, e.src.w);
    EXPECT_EQ(c.Image.Destination.x, e.dst.x);
    EXPECT_EQ(c.Image.Destination.y, e.dst.y);
    EXPECT_EQ(c.Image.Destination.h, e.dst.h);
  }
  // The image sets are global, so the handles are cleared for later tests.
  g_ImageSets[kPortraitSet].Handles.clear();
  g_ImageSets[kPortraitGearSet].Handles.clear();
}

// The portrait's colour 64 with its blend kind draws the picture at its own brightness (a quarter-bright
// portrait would show here).
TEST(PortraitPixels, BodyShowsThePicturesOwnColour) {
  // The headless screen starts from a shut kit and empty queues, so nothing from earlier tests is
  // drawn.
  DxShutdown();
  ResetDrawQueueState();
  ResetFramePumpState();
  ResetPortraitDecoration();
  ASSERT_TRUE(testsupport::StartHeadlessScreen());
  g_ImageSetCount = 138;
  InitImageSets();
  kit::testing::RgbaImage picture;
  picture.width = 1397;
  picture.height = 1414;
  const uint8_t body[4] = {0xA0, 0x78, 0x50, 0xFF};
  // Every pixel gets the same colour, so any point on the body should read it back.
  for (int i = 0; i < picture.width * picture.height; ++i) picture.rgba.insert(picture.rgba.end(), body, body + 4);
  const int handle = kit::testing::MakeImage(picture);
  ASSERT_NE(handle, -1);
  g_ImageSets[kPortraitSet].Handles = {handle};
  g_ImageSets[kPortraitSet].BlendKind = 6;  // as the title loads the portrait

  ASSERT_EQ(DxClearDrawTarget(nullptr), 0);
  DrawPortraitDecoration();
  // The queued sprites reach the back buffer when the sorted queue is executed.
  SortDrawQueue();
  ExecuteDrawQueue();
  const uint32_t pixel = kit::testing::BackBufferPixel(1000, 300);  // on the body, clear of the face
  // Each channel may be off by 2 from the picture's colour; a darkened draw would fall far outside
  // that.
  EXPECT_NEAR(int((pixel >> 16) & 0xFF), 0xA0, 2);
  EXPECT_NEAR(int((pixel >> 8) & 0xFF), 0x78, 2);
  EXPECT_NEAR(int(pixel & 0xFF), 0x50, 2);

  // What the test made is released and the kit shut down again, so later tests start without a
  // screen.
  g_ImageSets[kPortraitSet].Handles.clear();
  DxDeleteHandle(handle, 0);
  ResetDrawQueueState();
  ResetFramePumpState();
  DxShutdown();
}

}  // namespace
