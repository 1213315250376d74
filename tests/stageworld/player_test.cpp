// The player record: construction, the start point, the per-stage reset, experience and the bound action.
#include "records/player.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/input.h"
#include "stage_world_fixture.h"

namespace {

class PlayerTest : public StageWorldTest {
 protected:
  void SetUp() override {
    StageWorldTest::SetUp();
    // Each test starts from a freshly constructed global player, on top of the base fixture's
    // setup.
    ConstructPlayerGlobal();
  }
};

TEST_F(PlayerTest, StartPointAndStageReset) {
  int x = 40, y = 40;
  // Start at (40, 40). The box is 13 half-wide and reaches 24 down, giving BoxLeft 27 and
  // BoxBottom 64. PreviousX[3] shows the position history is filled with the start x as well.
  g_Player.SetStartPosition(x, y);
  EXPECT_FLOAT_EQ(g_Player.PositionX, 40.0f);
  EXPECT_FLOAT_EQ(g_Player.SafePositionY, 40.0f);
  EXPECT_FLOAT_EQ(g_Player.StartX, 40.0f);
  EXPECT_FLOAT_EQ(g_Player.BoxLeft, 27.0f);
  EXPECT_FLOAT_EQ(g_Player.BoxBottom, 64.0f);
  EXPECT_FLOAT_EQ(g_Player.PreviousX[3], 40.0f);
  g_Player.VelocityX = 3;
  g_Player.MotionFlags = 0x53;
  // ResetForStage zeroes velocity and motion flags and sets HalfWidth to 0, while BaseHalfWidth
  // keeps 13.
  g_Player.ResetForStage();
  EXPECT_EQ(g_Player.VelocityX, 0.0f);
  EXPECT_EQ(g_Player.MotionFlags, 0);
  EXPECT_EQ(g_Player.HalfWidth, 0);  // the box collapses until a new program start
  EXPECT_EQ(g_Player.BaseHalfWidth, 13);
  EXPECT_EQ(g_Player.ActionValue, 7.0f);
  g_Player.HitPoints = 2;
  g_Player.Hurt = 1;
  g_Player.BoundAction = nullptr;
  // ResetPlayerState restores 10 hit points, clears Hurt and binds an action again after it was
  // nulled.
  ResetPlayerState();
  EXPECT_EQ(g_Player.HitPoints, 10);
  EXPECT_EQ(g_Player.Hurt, 0);
  EXPECT_TRUE(static_cast<bool>(g_Player.BoundAction));
}

TEST_F(PlayerTest, ExperienceLevelsOncePerCall) {
  g_Player.GainExperience(25);  // crosses 10 and the next threshold: one level
  EXPECT_EQ(g_Player.Level, 2);
  EXPECT_EQ(g_Player.MaxHitPoints, 15);  // f = 10 x 0.02 + 5 = 5.2
  EXPECT_EQ(g_Player.HitPoints, 15);
  EXPECT_EQ(g_Player.NextLevel, 21u);  // (20 + 2) x 0.5 + 10
  EXPECT_FLOAT_EQ(g_Player.Power, 13.2f);
  // A gain of 0 still levels once, because the 25 experience already passes the new threshold of
  // 21 and each call levels at most once.
  g_Player.GainExperience(0);
  EXPECT_EQ(g_Player.Level, 3);
  EXPECT_EQ(g_Player.Experience, 25u);
  // The ring of ten: the eleventh gain lands in slot 0 again.
  for (unsigned i = 0; i < 9; ++i) g_Player.GainExperience(100 + i);
  EXPECT_EQ(g_Player.LastGainIndex, 1);
  EXPECT_EQ(g_Player.LastGains[0], 108);
  EXPECT_EQ(g_Player.LastGains[1], 0);
}

TEST_F(PlayerTest, ExperienceComparesUnsignedAndSaturates) {
  g_Player.NextLevel = 0x80000000u;  // as an int this would be negative and always passed
  g_Player.GainExperience(5);
  EXPECT_EQ(g_Player.Level, 1);
  // max - 1 plus 10 saturates at the unsigned maximum instead of wrapping, and the level still
  // rises once.
  g_Player.Experience = std::numeric_limits<unsigned>::max() - 1;
  g_Player.GainExperience(10);
  EXPECT_EQ(g_Player.Experience, std::numeric_limits<unsigned>::max());
  EXPECT_EQ(g_Player.Level, 2);
  // With hit points already at INT_MAX, the level-up's raise must not overflow them.
  g_Player.MaxHitPoints = g_Player.HitPoints = std::numeric_limits<int>::max();
  g_Player.NextLevel = 0;
  g_Player.GainExperience(1);
  EXPECT_EQ(g_Player.HitPoints, std::numeric_limits<int>::max());
}

TEST_F(PlayerTest, PowerBonusFromLevelTwenty) {
  // From Power 10, reaching level 19 gives 13.2 and reaching level 20 gives 13.6. The extra 0.4 is
  // the level-20 bonus.
  g_Player.Level = 18;
  g_Player.Power = 10;
  g_Player.NextLevel = 0;
  g_Player.GainExperience(1);
  EXPECT_FLOAT_EQ(g_Player.Power, 13.2f);  // level 19
  g_Player.Power = 10;
  g_Player.NextLevel = 0;
  g_Player.GainExperience(1);
  EXPECT_FLOAT_EQ(g_Player.Power, 13.6f);  // level 20
}

TEST_F(PlayerTest, ButtonActionRunsTwentySevenFrames) {
  // Hold frame 1 is the press. It starts the action with pose 27 and sets cooldown slot 6 to 3.
  g_ButtonHoldFrames[kButtonIndexMagic] = 1;
  g_Player.MotionFlags = 0x13;
  g_Player.ButtonAction();
  EXPECT_EQ(g_Player.ActionRunning, 1);
  EXPECT_EQ(g_Player.Pose, 27);
  EXPECT_EQ(g_CooldownTimers[6], 3);
  g_ButtonHoldFrames[kButtonIndexMagic] = 2;
  // Calls for frames 2 to 26 keep the action running. The 27th call ends it and leaves MotionFlags
  // at 1.
  for (int frame = 2; frame < 27; ++frame) g_Player.ButtonAction();
  EXPECT_EQ(g_Player.ActionRunning, 1);
  g_Player.ButtonAction();
  EXPECT_EQ(g_Player.ActionRunning, 0);
  EXPECT_EQ(g_Player.MotionFlags, 1);
  // Cleared so this global button state does not reach later tests.
  g_ButtonHoldFrames[kButtonIndexMagic] = 0;
}

}  // namespace
