// Rail posts and rail blocks, the floating ice block and the accelerating ladder, run through the world
// passes, the common step and the draw pass.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/angles_random.h"
#include "engine/sound_player.h"
#include "records/player.h"
#include "records/shared_sounds.h"
#include "stage_world_fixture.h"
#include "stageworld/kind_support.h"
#include "stageworld/objects/Hasigo_Kasoku.h"
#include "stageworld/objects/LineBlock.h"
#include "stageworld/objects/MoveIceBlock.h"
#include "stageworld/undo_history.h"
#include "support/effect_sound_log.h"

namespace {

CharacterManager& World() { return cCharacterManagerObj; }

// Builds a kind at pixel (x, y) of the screen.
cEnemyObjectBase& MakeAt(int id, float x, float y, CreationValues values = {}) {
  World().CreateObject(id, values, x - 100.0f, y - 100.0f);
  return *World().StageObjects.back();
}

CreationValues Values(float state, int kindInt1 = 0, int kindInt7 = 0) {
  CreationValues v;
  v.state = state;
  v.kindInt1 = kindInt1;
  v.kindInt7 = kindInt7;
  return v;
}

void Frame() {
  World().ActivateInView();
  World().UpdateObjects();
  World().InteractObjects();
  for (size_t i = 0; i < World().StageObjects.size(); ++i) World().StageObjects[i]->CommonStep();
  for (size_t i = 0; i < World().StageObjects.size(); ++i) World().StageObjects[i]->DrawSelf();
  World().EraseRemovedObjects();
}

// The player's logical centre standing on a box top; its box follows.
void StandPlayerOn(const ObjectBox& b) {
  g_Player.SafePositionX = g_Player.PositionX = (b.left + b.right) / 2;
  g_Player.SafePositionY = g_Player.PositionY = b.top - g_Player.HalfHeight;
  RefreshPlayerBox();
}

void MovePlayerAway() {
  g_Player.SafePositionX = g_Player.PositionX = 1500.0f;
  RefreshPlayerBox();
}

class RailTest : public StageWorldTest {
 protected:
  void SetUp() override {
    StageWorldTest::SetUp();
    ConstructPlayerGlobal();
    g_StagePlaySubState = kStageEdit;
  }
  void TearDown() override {
    ConstructPlayerGlobal();
    StageWorldTest::TearDown();
  }
};

TEST_F(RailTest, BlockFollowsPostsAndCornersAtStepFour) {
  EffectSoundLog sounds;
  sounds.Load(&g_SeLiftOn, "lift_on.wav");
  // A block in state 0 zeroes its own timer each update, so the interaction pass never reaches it: a
  // stage gives it its first direction. Landing on it starts it following the rail.
  auto& block = static_cast<LineBlock&>(MakeAt(49, 300, 300, Values(6, 4)));
  MakeAt(58, 300, 300, Values(6));  // shifts to (340, 300) on its first draw
  MakeAt(56, 460, 260, Values(2));  // shifts down onto the block's path at (460, 300)
  auto corner = std::make_unique<cEnemyObjectBase>();
  corner->KindNumber = 50;
  corner->State = 3;
  corner->SetPosition(460, 380);
  World().StageObjects.push_back(std::move(corner));
  block.UpdateBox();  // the factory placed it with its full half sizes
  StandPlayerOn(block.Box);

  std::vector<std::pair<int, int>> turns;  // (frame, new state)
  int state = block.State;
  for (int frame = 1; frame <= 70; ++frame) {
    Frame();
    if (block.State != state) turns.emplace_back(frame, block.State);
    state = block.State;
  }
  EXPECT_EQ(block.Started, 1);
  EXPECT_EQ(turns, (std::vector<std::pair<int, int>>{{40, 2}, {60, 4}}));
  EXPECT_FLOAT_EQ(block.Position.x, 460.0f - 4 * 10);
  EXPECT_FLOAT_EQ(block.Position.y, 380.0f);
  EXPECT_FLOAT_EQ(block.Box.right - block.Box.left, 60.0f);
  EXPECT_FLOAT_EQ(block.Box.bottom - block.Box.top, 30.0f);
  EXPECT_EQ(sounds.Count("lift_on.wav"), 1);
}

TEST_F(RailTest, PostKeepsItsShiftThroughAnUndoToTheFirstStep) {
  cEnemyObjectBase& post = MakeAt(58, 380, 380, Values(6));
  g_UndoStepCounter = -1;  // as a stage start leaves it
  RecordUndoStep();  // step 0 holds the map position
  post.DrawSelf();
  EXPECT_FLOAT_EQ(post.Position.x, 420.0f);
  for (int i = 0; i < 20; ++i) World().ActivateInView();  // its timer runs on
  UndoStep();
  EXPECT_FLOAT_EQ(post.Position.x, 380.0f);
  post.DrawSelf();
  EXPECT_FLOAT_EQ(post.Position.x, 420.0f);
  EXPECT_FLOAT_EQ(post.Position.y, 380.0f);
  EXPECT_EQ(GridCellAt(3, 3), 1) << "the cell the stage marked stays";
  EXPECT_EQ(GridCellAt(4, 3), 0);
}

// Update and interaction called directly each frame: the passes skip the interaction of a stopped
// block, whose state 0 zeroes its timer.
TEST_F(RailTest, ReturnModeStopsFortyFramesAfterThePlayerLeavesAndResumes) {
  auto& block = static_cast<LineBlock&>(MakeAt(49, 300, 300, Values(6, 2, 1)));
  const auto step = [&block] {
    block.Update();
    block.Interact();
  };
  block.UpdateBox();  // the factory placed it with its full half sizes
  StandPlayerOn(block.Box);
  step();
  ASSERT_EQ(block.Started, 1);
  for (int frame = 2; frame <= 4; ++frame) step();
  MovePlayerAway();
  int stoppedAt = 0;
  for (int frame = 5; frame <= 60 && !stoppedAt; ++frame) {
    step();
    if (block.State == 0) stoppedAt = frame;
  }
  EXPECT_EQ(stoppedAt, 44);  // the 40th frame without the player
  EXPECT_EQ(block.StoredState, 6);
  const float stoppedX = block.Position.x;
  step();
  EXPECT_FLOAT_EQ(block.Position.x, stoppedX);
  block.UpdateBox();  // the factory placed it with its full half sizes
  StandPlayerOn(block.Box);
  step();
  EXPECT_EQ(block.State, 6);
  EXPECT_EQ(block.Started, 1);
  step();
  EXPECT_FLOAT_EQ(block.Position.x, stoppedX + 2.0f);
}

TEST_F(RailTest, RisingRiderStaysOnTheBlockTop) {
  auto& block = static_cast<LineBlock&>(MakeAt(49, 300, 500, Values(8, 4)));
  block.UpdateBox();
  block.Riding = 1;
  block.Update();
  EXPECT_FLOAT_EQ(g_Player.SafePositionY, block.Box.top - g_Player.HalfHeight);
}

TEST_F(RailTest, RiddenIceBlockSinksThenDrifts) {
  auto& ice = static_cast<MoveIceBlock&>(MakeAt(99, 700, 500));
  StandPlayerOn(ice.Box);
  ice.Interact();
  ASSERT_EQ(ice.Riding, 1);
  ASSERT_FLOAT_EQ(ice.VerticalSpeed, 3.0f);
  std::vector<float> steps;
  for (int frame = 1; frame <= 10; ++frame) {
    const float y = ice.Position.y;
    ice.Update();
    steps.push_back(ice.Position.y - y);
  }
  const float expected[] = {2.6f, 2.2f, 1.8f, 1.4f, 1.0f, 0.6f, 0.2f, -0.2f, -0.2f, -0.2f};
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], expected[i], 1e-4f) << "frame " << i + 1;
  EXPECT_NEAR(g_Player.SafePositionY - (ice.Box.top - g_Player.HalfHeight), 0.0f, 1e-3f) << "carried along";
}

TEST_F(RailTest, IceBlockShattersAgainstASideSolid) {
  EffectSoundLog sounds;
  sounds.Load(&g_SeCrystalBreak, "crystalbreak.wav");
  MoveIceBlock& ice = static_cast<MoveIceBlock&>(MakeAt(99, 380, 380));
  auto wall = std::make_unique<cMapHitObjectBase>();
  wall->Solid = 1;
  wall->PlaceAtCell(4, 3);  // the next cell: the 120-px box reaches into it
  World().HitBoxes.push_back(std::move(wall));
  SeedRandom(7);
  std::vector<int> subKinds;
  for (int i = 0; i < 4; ++i) subKinds.push_back(static_cast<int>((RandomU32() >> 1) % 3u) * 4);
  const int r = static_cast<int>((RandomU32() >> 1) % 32769u);
  SeedRandom(7);
  ice.Interact();
  EXPECT_EQ(ice.RemovalFlag, 1);
  EXPECT_EQ(sounds.Count("crystalbreak.wav"), 1);
  std::vector<const cEffectRecord*> shards;
  for (const cEffectRecord& e : World().MainEffects) {
    if (e.Active && e.Kind == 119) shards.push_back(&e);
  }
  ASSERT_EQ(shards.size(), 6u);
  const int angles[6] = {40960, 57344, 24576, 8192, r, r + 32768};
  const float dx[6] = {-24, 24, -24, 24, 24, 24}, dy[6] = {-24, -24, 24, 24, 24, 24};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(shards[i]->Angle, static_cast<float>(angles[i]));
    EXPECT_EQ(shards[i]->SubKind, subKinds[i < 4 ? i : 3]);
    EXPECT_FLOAT_EQ(shards[i]->X, 380.0f + dx[i]);
    EXPECT_FLOAT_EQ(shards[i]->Y, 380.0f + dy[i]);
  }
}

TEST_F(RailTest, AcceleratingLadderReachesTopSpeedAndStops) {
  EffectSoundLog sounds;
  sounds.Load(&g_SeLiftOn, "lift_on.wav");
  cEnemyObjectBase& ladder = MakeAt(158, 300, 300);
  g_Player.SafePositionX = 300;
  g_Player.SafePositionY = 300;
  RefreshPlayerBox();
  g_Player.LadderGrip = 1;
  float speedAt50 = 0.0f;
  int stoppedAt = 0;
  for (int frame = 0; frame <= 200 && !stoppedAt; ++frame) {
    Frame();
    if (frame == 50) speedAt50 = ladder.Speed;
    if (frame > 0 && ladder.State == hasigo_kasoku_state::kStopped) stoppedAt = frame;
  }
  EXPECT_NEAR(speedAt50, 10.0f, 1e-4f);
  EXPECT_EQ(stoppedAt, 180);
  EXPECT_FLOAT_EQ(ladder.Speed, 0.0f);
  EXPECT_EQ(sounds.Count("lift_on.wav"), 1);
  EXPECT_GT(g_Player.SafePositionX, 1000.0f) << "the gripping player rides along";
}

TEST_F(RailTest, LadderRungsFromTheFileDoNotOverflow) {
  CreationValues values;
  values.kindInt5 = 2000000000;
  cEnemyObjectBase& ladder = MakeAt(158, 300, 300, values);
  ladder.Update();
  EXPECT_GT(ladder.Box.bottom, 1e10f);
}

}  // namespace
