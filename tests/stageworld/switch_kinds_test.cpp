// Switches and the blocks they govern, the time block, the breakable block and the medal maker.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/sound_player.h"
#include "records/shared_sounds.h"
#include "stage_world_fixture.h"
#include "stageworld/objects/AppearBlock.h"
#include "stageworld/objects/AppearBlockSwitch.h"
#include "stageworld/objects/HiddenBlock.h"
#include "stageworld/objects/HiddenBlockSwitch.h"
#include "stageworld/objects/TimeChangeBlock.h"
#include "stageworld/stage_sounds.h"
#include "support/effect_sound_log.h"

namespace {

using SwitchTest = StageWorldTest;

// Every helper and test here reaches the one global manager through this accessor.
CharacterManager& World() { return cCharacterManagerObj; }

// Only active records count, so a spawned effect that has already gone inactive is missed.
int CountEffects(int kind) {
  int count = 0;
  for (const cEffectRecord& r : World().MainEffects) count += r.Active && r.Kind == kind;
  return count;
}

// Builds the kind of a map id on board cell (column, row), or at a pixel point with `atPixel`.
cEnemyObjectBase& Make(int id, int column, int row, float parameterA = 0.0f) {
  // A cell's centre is column * 80 + 40, so Make(131, 1, 1) sits at (120, 120) and Make(151, 3, 3)
  // at (280, 280).
  CreationValues values;
  values.parameterA = parameterA;
  World().CreateObject(id, values, column * 80.0f + 40.0f, row * 80.0f + 40.0f);
  return *World().StageObjects.back();
}

// A walking robot standing at a board cell: kind number 1 with its box.
cEnemyObjectBase& Robot(int column, int row, int runState) {
  // The robot is not built through CreateObject, so it is a bare base object with kind number 1
  // that the test fully controls.
  auto robot = std::make_unique<cEnemyObjectBase>();
  robot->KindNumber = 1;
  robot->RunState = runState;
  robot->Serial = 1000;
  // This uses +140 where Make uses +40, so Robot(1, 1, …) stands at (220, 220), 100 px right of
  // and below Make's centre of cell (1, 1).
  robot->SetPosition(column * 80.0f + 140.0f, row * 80.0f + 140.0f);
  cEnemyObjectBase& added = *robot;
  World().StageObjects.push_back(std::move(robot));
  return added;
}

// The size is read again on each pass, so an object appended during an Interact is also visited in
// the same sweep.
void InteractAll() {
  for (size_t i = 0; i < World().StageObjects.size(); ++i) World().StageObjects[i]->Interact();
}

// Switches 131 and 132 and block 151 share group 0 (parameter 0), and block 152 is group 1, so a
// press must reach only the first three.
TEST_F(SwitchTest, ColourGroupTogglesOncePerCovering) {
  EffectSoundLog sounds;
  sounds.Load(&g_SeSwitchCountOn, "switch_counton.wav");
  cEnemyObjectBase& covered = Make(131, 1, 1, 0);
  cEnemyObjectBase& twin = Make(132, 5, 1, 0);
  cEnemyObjectBase& block = Make(151, 3, 3, 0);
  cEnemyObjectBase& otherGroup = Make(152, 4, 3, 1);
  cEnemyObjectBase& idle = Robot(1, 1, 0);
  InteractAll();
  EXPECT_EQ(covered.State, 0) << "an idle robot does not press";
  idle.RunState = 1;
  // The robot stays on the switch for three frames, yet state flips once and one sound plays, so
  // the press is latched until the switch is left.
  for (int frame = 0; frame < 3; ++frame) InteractAll();
  EXPECT_EQ(covered.State, 1);
  EXPECT_EQ(twin.State, 1);
  EXPECT_EQ(block.State, 1);
  EXPECT_EQ(block.Solid, 1);
  EXPECT_EQ(otherGroup.State, 0);
  EXPECT_EQ(CountEffects(9), 3);
  EXPECT_EQ(sounds.Count("switch_counton.wav"), 1);

  idle.SetPosition(700, 700);  // leaves: the latch clears
  InteractAll();
  // Coming back at (180, 180) rather than the first (220, 220) still counts as covering, and the
  // second toggle returns state and solidity to 0.
  idle.SetPosition(180, 180);
  InteractAll();
  EXPECT_EQ(covered.State, 0);
  EXPECT_EQ(block.Solid, 0);
  EXPECT_EQ(sounds.Count("switch_counton.wav"), 2);
}

TEST_F(SwitchTest, PressSetsTargetsAndCountsOnce) {
  struct Case {
    const char* name;
    int switchId, targetId;
    int* counter;
    int stateAfter, cellAfter;
  };
  // The cells start at the opposite of cellAfter, so the expectations show that the press itself
  // wrote the grid.
  const Case kCases[] = {
      {"appear switch", 127, 129, &g_StagePlayState.AppearBlockSwitchFrames, appear_block_state::kSolid, 1},
      {"hidden switch", 128, 130, &g_StagePlayState.HiddenBlockSwitchFrames, hidden_block_state::kOpen, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    EffectSoundLog sounds;
    sounds.Load(&g_SeSwitchCountOn, "switch_counton.wav");
    cEnemyObjectBase& sw = Make(c.switchId, 0, 0, 90.0f);
    cEnemyObjectBase& a = Make(c.targetId, 3, 2);
    cEnemyObjectBase& b = Make(c.targetId, 11, 8);
    SetGridCell(3, 2, 1 - c.cellAfter);
    SetGridCell(11, 8, 1 - c.cellAfter);
    *c.counter = 10;
    sw.InvulnerableFrames = 5;  // what a bomb's blast leaves on a switch
    sw.Interact();
    sw.Interact();  // a second press while on does nothing
    // The counter starts at 10 and the switch's parameter is 90, so 100 shows a single 10 + 90; a
    // second press would have given 190.
    EXPECT_EQ(*c.counter, 100);
    EXPECT_EQ(a.State, c.stateAfter);
    EXPECT_EQ(b.State, c.stateAfter);
    EXPECT_EQ(GridCellAt(3, 2), c.cellAfter);
    EXPECT_EQ(GridCellAt(11, 8), c.cellAfter);
    EXPECT_EQ(CountEffects(9), 2);
    EXPECT_EQ(CountEffects(70), 1);
    EXPECT_EQ(sounds.Count("switch_counton.wav"), 1);
  }
}

// Adding 1e12 to INT_MAX − 1 must clamp to INT_MAX and not wrap.
TEST_F(SwitchTest, PressCounterSaturates) {
  AppearBlockSwitch sw;
  sw.ParameterA = 1e12f;
  g_StagePlayState.AppearBlockSwitchFrames = std::numeric_limits<int>::max() - 1;
  sw.Press();
  EXPECT_EQ(g_StagePlayState.AppearBlockSwitchFrames, std::numeric_limits<int>::max());
}

// Run through the passes: the activation pass and the switch both raise the timer while it is on.
TEST_F(SwitchTest, SparksEveryThirdFrameWhileOnIncludingTheOffFrame) {
  EffectSoundLog sounds;
  sounds.Load(&g_SeSwitchTimeEnd, "switchtimeend.wav");
  // The frame counter gets 50 from parameterA.
  cEnemyObjectBase& sw = Make(127, 0, 0, 50.0f);
  std::vector<int> sparkFrames;
  for (int frame = 1; frame <= 12; ++frame) {
    if (frame == 1) sw.InvulnerableFrames = 1;
    if (frame == 9) g_StagePlayState.AppearBlockSwitchFrames = 0;
    const int before = CountEffects(29);
    World().ActivateInView();
    World().InteractObjects();
    if (CountEffects(29) > before) sparkFrames.push_back(frame);
    sw.InvulnerableFrames = 0;
  }
  // Sparks fall every third frame (2, 5, 8), and frame 9, where the counter is forced to 0 and the
  // switch turns off, sparks as well.
  EXPECT_EQ(sparkFrames, (std::vector<int>{2, 5, 8, 9}));
  EXPECT_EQ(static_cast<AppearBlockSwitch&>(sw).On, 0);
  EXPECT_EQ(sounds.Count("switchtimeend.wav"), 1);
}

TEST_F(SwitchTest, GlowPulsesBetween80And255WhileOn) {
  HiddenBlockSwitch sw;
  sw.DrawSelf();
  EXPECT_EQ(sw.GlowAlpha, 0) << "no glow while off";
  sw.Press();
  std::vector<int> turns;
  for (int draw = 1; draw <= 200; ++draw) {
    // A turn is recorded whenever the direction flag flips, so the list gives the alpha at each
    // reversal.
    const uint8_t rising = sw.GlowRising;
    sw.AnimationCounter = draw;
    sw.DrawSelf();
    if (sw.GlowRising != rising) turns.push_back(sw.GlowAlpha);
  }
  // Over 200 draws the glow reverses at 250 and at 80 by turns, and the animation counter 2, 4, …,
  // 200 spawns 100 kind-57 sparks.
  EXPECT_EQ(turns, (std::vector<int>{250, 80, 250, 80, 250}));
  EXPECT_EQ(CountEffects(57), 100);  // one spark on each even animation frame
}

// With state 0 an appear block is open and a hidden block is solid; state 1 swaps both.
TEST_F(SwitchTest, SwitchBlocksFollowTheirState) {
  cEnemyObjectBase& appear = Make(129, 1, 1);
  cEnemyObjectBase& hidden = Make(130, 2, 1);
  InteractAll();
  EXPECT_EQ(appear.Solid, 0);
  EXPECT_EQ(hidden.Solid, 1);
  appear.State = hidden.State = 1;
  InteractAll();
  EXPECT_EQ(appear.Solid, 1);
  EXPECT_EQ(hidden.Solid, 0);
}

// With A = 30 and B = 60, opacity falls by 10 a frame from 255 (245 on frame 1), rests at 10, then
// rises by 10 from frame 31 (20). The samples show solid exactly when opacity is 100 or more: 105
// is solid, 95 and 90 are not, and 100 is.
TEST(TimeChangeBlock, ThirtySixtyTrace) {
  TimeChangeBlock block;
  block.ParameterA = 30;
  block.ParameterB = 60;
  std::vector<int> opacity;
  std::vector<int> solid;
  for (int frame = 1; frame <= 90; ++frame) {
    block.Update();
    opacity.push_back(block.Opacity);
    solid.push_back(block.Solid);
  }
  EXPECT_EQ(opacity[0], 245);
  EXPECT_EQ(solid[14], 1);  // frame 15: 105
  EXPECT_EQ(solid[15], 0);  // frame 16: 95
  EXPECT_EQ(opacity[24], 10);  // never below 10
  EXPECT_EQ(block.State, 0);
  EXPECT_EQ(opacity[29], 10);  // frame 30 ends the fade-out
  EXPECT_EQ(opacity[30], 20);
  EXPECT_EQ(solid[37], 0);  // frame 38: 90
  EXPECT_EQ(solid[38], 1);  // frame 39: 100 is solid
  EXPECT_EQ(opacity[89], 255);  // frame 90 ends the fade-in, capped at 255
  EXPECT_EQ(block.KindInts[4], 0);
}

TEST_F(SwitchTest, BreakableBlockBreaksOnlyUnderStrongBullets) {
  // Damage 5 must not break the block, while 8 and 9 must.
  for (int damage : {5, 8, 9}) {
    SCOPED_TRACE(damage);
    ResetStageWorld();
    EffectSoundLog sounds;
    sounds.Load(&g_SeBreakBlock, "brakeblock.wav");
    cEnemyObjectBase& block = Make(74, 4, 4);
    EnemyBullet& bullet = World().BulletPool[0];
    bullet.Active = 1;
    bullet.BulletDamage = damage;
    // Putting the bullet on the block's own draw position makes it overlap without any movement.
    bullet.DrawPosition = block.DrawPosition;
    block.Interact();
    const bool breaks = damage != 5;
    EXPECT_EQ(block.RemovalFlag, breaks);
    EXPECT_EQ(CountEffects(7), breaks ? 4 : 0);
    EXPECT_EQ(GridCellAt(4, 4), breaks ? 0 : 1);
    EXPECT_EQ(sounds.Count("brakeblock.wav"), breaks ? 1 : 0);
    // Only a flagged block leaves the list, so the list is empty exactly when the block broke.
    World().EraseRemovedObjects();
    EXPECT_EQ(World().StageObjects.empty(), breaks);
  }
}

TEST_F(SwitchTest, MedalMakerTriesEvery180FramesOnlyWhileIdle) {
  for (int runState : {0, 1}) {
    SCOPED_TRACE(runState);
    ResetStageWorld();
    // Id 10 is the medal maker. An idle one spawns effect 71 on frame 60 and then every 180 frames
    // (240, 420); a running one spawns nothing.
    Make(10, 5, 5).RunState = runState;
    std::vector<int> frames;
    for (int frame = 1; frame <= 420; ++frame) {
      const int before = CountEffects(71);
      World().ActivateInView();
      World().UpdateObjects();
      if (CountEffects(71) > before) frames.push_back(frame);
    }
    EXPECT_EQ(frames, runState == 0 ? (std::vector<int>{60, 240, 420}) : std::vector<int>{});
    EXPECT_EQ(World().StageObjects.size(), 1u);  // id 13 makes nothing
  }
}

}  // namespace
