// What the karakuri robot queues: its walking frame by facing angle, the edit symbols and direction ghost
// while idle, the fall when destroyed and the fade after a delivery.
#include <gtest/gtest.h>

#include "engine/image_slots.h"
#include "gameflow/puzzle_scene_fixture.h"
#include "stageworld/objects/NormalKarakuriRobo.h"

namespace {

class RobotDraw : public PuzzleSceneTest {
 protected:
  void SetUp() override {
    PuzzleSceneTest::SetUp();
    g_MouseVirtualX = g_MouseVirtualY = 1500;  // away from the robot
    robot_.ParameterA = 3;
    robot_.State = 6;
    robot_.SetPosition(300, 460);
  }
  static std::vector<const stDrawCommand*> FromSource(float sx, float sy) {
    std::vector<const stDrawCommand*> found;
    for (const stDrawCommand& c : g_DrawQueue)
      if (c.Type == kDrawWholeImage && c.ImageSet == &g_ImageSets[kObjectSheetSet] && c.Image.Source.x == sx &&
          c.Image.Source.y == sy)
        found.push_back(&c);
    return found;
  }
  // The walking frame queued by one draw: its source x and priority, or (-1, 0) when none is.
  std::pair<float, int> WalkingFrame() {
    g_DrawQueue.clear();
    robot_.DrawSelf();
    for (const stDrawCommand& c : g_DrawQueue)
      if (c.Image.Source.y == 0 && c.Image.Source.h == 82) return {c.Image.Source.x, c.Priority};
    return {-1.0f, 0};
  }
  NormalKarakuriRobo robot_;
};

TEST_F(RobotDraw, TheWalkingFrameFollowsTheFacingAngleWithTheLaterRangeWinningAtTheBorders) {
  robot_.RunState = 1;
  struct Case {
    int angle;
    float sx;
    int priority;
  };
  for (const Case& c : {Case{0, 1040, 39752}, Case{8192, 1040, 39752}, Case{8193, 800, 39752},
                        Case{16384, 800, 39752}, Case{24576, 960, 39752}, Case{40959, 960, 39752},
                        Case{40960, 880, 39762}, Case{57344, 880, 39762}, Case{57345, 1040, 39752}}) {
    robot_.DrawAngle = c.angle;
    EXPECT_EQ(WalkingFrame(), std::make_pair(c.sx, c.priority)) << c.angle;
  }
  // Running, the bob offset lowers the sprite.
  robot_.DrawAngle = 0;
  robot_.BobOffset = 4.0f;
  robot_.DrawOffsetY = -10.0f;
  WalkingFrame();
  EXPECT_EQ(FromSource(1040, 0).at(0)->Image.Destination.y, 460 - 42 - 10 + 4);
}

TEST_F(RobotDraw, TheMovableFrameHidesOnceARobotBaseWasSeen) {
  for (uint8_t seen : {0, 1}) {
    robot_.BaseSeen = seen;
    g_DrawQueue.clear();
    robot_.DrawSelf();
    EXPECT_EQ(FromSource(0, 160).size(), seen ? 0u : 1u);
    EXPECT_EQ(FromSource(1, 321).size(), seen ? 0u : 1u);
    ASSERT_EQ(FromSource(27, 321).size(), 1u);  // rotatable either way
    EXPECT_EQ(FromSource(27, 321)[0]->Color, 0xC8404040u);
  }
}

// Idle, every 70 frames a ghost appears at frame 40 and slides 2 pixels a frame the robot's way, fading.
TEST_F(RobotDraw, TheDirectionGhostSlidesTheWayTheRobotWillWalk) {
  std::vector<float> xs;
  std::vector<uint32_t> colors;
  for (int frame = 1; frame <= 72; ++frame) {
    g_DrawQueue.clear();
    robot_.DrawSelf();
    const auto ghost = FromSource(80, 0);
    EXPECT_EQ(ghost.size(), (frame >= 40 && frame <= 70) ? 1u : 0u) << frame;
    if (ghost.empty()) continue;
    xs.push_back(ghost[0]->Image.Destination.x);
    colors.push_back(ghost[0]->Color);
    EXPECT_EQ(ghost[0]->Image.Angle, 0);
  }
  ASSERT_EQ(xs.size(), 31u);
  EXPECT_EQ(xs[0], 300 - 40 + 2);
  EXPECT_EQ(xs[30], 300 - 40 + 62);
  EXPECT_EQ(colors[0], 0xD5404040u);
  EXPECT_EQ(colors[1], 0xCE404040u);
  // Started, it stays hidden.
  robot_.RunState = 1;
  for (int frame = 0; frame < 50; ++frame) robot_.DrawSelf();
  EXPECT_EQ(robot_.GhostCounter, 0);
}

TEST_F(RobotDraw, ADestroyedRobotTumblesFor60FramesAndADeliveredOneFades) {
  robot_.RunState = 2;
  robot_.AnimationCounter = 1;
  g_DrawQueue.clear();
  robot_.DrawSelf();
  EXPECT_EQ(robot_.JumpVelocity, -12.0f + 0.4f);
  EXPECT_GE(robot_.Speed, -8.0f);
  EXPECT_LE(robot_.Speed, 8.0f);
  ASSERT_EQ(FromSource(1040, 0).size(), 1u);
  EXPECT_EQ(FromSource(1040, 0)[0]->Image.Angle, 5000);
  robot_.AnimationCounter = 61;
  g_DrawQueue.clear();
  robot_.DrawSelf();
  EXPECT_TRUE(g_DrawQueue.empty());

  robot_.RunState = 3;
  robot_.RobotAlpha = 3;
  for (int expected : {1, 0, 0}) {
    g_DrawQueue.clear();
    robot_.DrawSelf();
    EXPECT_EQ(robot_.RobotAlpha, expected);
    const auto sprite = FromSource(1040, 0);  // a fully transparent sprite is not queued
    ASSERT_EQ(sprite.size(), expected > 0 ? 1u : 0u);
    if (expected > 0) {
      EXPECT_EQ(sprite[0]->Color >> 24, uint32_t(expected));
    }
  }
}

}  // namespace
