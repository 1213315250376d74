// Spikes and spiked hazards against the player record: contact by the pointed side, the joint rule,
// enjoy mode, the rolling ball's expiry, the ball chain and the spiked gear.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/sound_player.h"
#include "records/player.h"
#include "records/save_data.h"
#include "records/shared_sounds.h"
#include "stage_world_fixture.h"
#include "stageworld/objects/ScrewTogebar.h"
#include "stageworld/objects/Toge_Move.h"
#include "stageworld/objects/Togeball_Bar.h"
#include "support/effect_sound_log.h"

namespace {

// Short alias for the global character manager that every test here builds into.
CharacterManager& World() { return cCharacterManagerObj; }

// Counts the active main effects of one kind; each matching record adds its bool as 0 or 1.
int CountEffects(int kind) {
  int count = 0;
  for (const cEffectRecord& r : World().MainEffects) count += r.Active && r.Kind == kind;
  return count;
}

// Creates the object at the centre of cell (column, row), 80 px cells, so (4, 4) is (360, 360),
// and returns the object just appended.
cEnemyObjectBase& Make(int id, int column, int row, CreationValues values = {}) {
  World().CreateObject(id, values, column * 80.0f + 40.0f, row * 80.0f + 40.0f);
  return *World().StageObjects.back();
}

using SpikeTest = PlayerStageWorldTest;

// Places the player's box (26 x 48) against side `direction` of box s, `offset` pixels outward of the
// exact touch, centred along the other axis; the logical centre is the box centre.
void PlacePlayerAt(const ObjectBox& s, int direction, float offset) {
  // The half extents 13 and 24 give the 26 x 48 box; for direction 8 with offset 0 the player's
  // bottom equals the spike's top exactly.
  cPlayer& p = g_Player;
  const float cx = (s.left + s.right) / 2, cy = (s.top + s.bottom) / 2;
  float x = cx, y = cy;
  if (direction == 8) y = s.top - offset - 24;
  if (direction == 2) y = s.bottom + offset + 24;
  if (direction == 4) x = s.left - offset - 13;
  if (direction == 6) x = s.right + offset + 13;
  p.PositionX = p.SafePositionX = x;
  p.PositionY = p.SafePositionY = y;
  p.BoxLeft = x - 13;
  p.BoxRight = x + 13;
  p.BoxTop = y - 24;
  p.BoxBottom = y + 24;
}

// The cases give each side's reach: an up-spike hits only at touch or overlap, a down-spike up to
// 2 px below, a left one 1 px off, a right one only exactly; moving away from the point never
// hits.
TEST_F(SpikeTest, ContactByThePointedSide) {
  struct Case {
    const char* name;
    int id;  // 65..68 plain, 69..72 lethal; the state is the direction
    int direction;
    float offset;  // outward from the exact touch
    float vx, vy;
    uint8_t standing;
    bool hit;
  };
  // A lethal up-spike reaches 2 px above, but only when the player stands on a block.
  const Case kCases[] = {
      {"up: exact", 65, 8, 0, 0, 0, 0, true},
      {"up: one pixel into it", 65, 8, -1, 0, 0, 0, true},
      {"up: one pixel above", 65, 8, 1, 0, 0, 0, false},
      {"up: rising", 65, 8, 0, 0, -1, 0, false},
      {"down: two pixels below", 65, 2, 2, 0, 0, 0, true},
      {"down: one pixel into it", 65, 2, -1, 0, 0, 0, true},
      {"down: three pixels below", 65, 2, 3, 0, 0, 0, false},
      {"down: falling", 65, 2, 0, 0, 1, 0, false},
      {"left: one pixel off", 65, 4, 1, 0, 0, 0, true},
      {"left: two pixels off", 65, 4, 2, 0, 0, 0, false},
      {"left: moving away", 65, 4, 0, -1, 0, 0, false},
      {"right: exact", 65, 6, 0, 0, 0, 0, true},
      {"right: one pixel off", 65, 6, 1, 0, 0, 0, false},
      {"right: moving away", 65, 6, 0, 1, 0, 0, false},
      {"lethal up: two pixels above, on a block", 69, 8, 2, 0, 0, 1, true},
      {"lethal up: three pixels above", 69, 8, 3, 0, 0, 1, false},
      {"lethal up: not on a block", 69, 8, 0, 0, 0, 0, false},
      {"lethal up: rising", 69, 8, 0, 0, -1, 1, false},
      {"lethal down: exact", 69, 2, 0, 0, 0, 0, true},
      {"lethal down: three pixels below", 69, 2, 3, 0, 0, 0, false},
      {"lethal left: exact", 69, 4, 0, 0, 0, 0, true},
      {"lethal left: moving away", 69, 4, 0, -1, 0, 0, false},
      {"lethal right: exact", 69, 6, 0, 0, 0, 0, true},
      {"lethal right: one pixel off", 69, 6, 1, 0, 0, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh world and player in edit, the only substate where spikes do
    // damage.
    ResetStageWorld();
    ConstructPlayerGlobal();
    g_StagePlaySubState = kStageEdit;
    CreationValues values;
    values.state = static_cast<float>(c.direction);
    cEnemyObjectBase& spike = Make(c.id, 4, 4, values);
    spike.Interact();  // a plain spike sizes its box on its first interaction
    PlacePlayerAt(spike.Box, c.direction, c.offset);
    g_Player.VelocityX = c.vx;
    g_Player.VelocityY = c.vy;
    g_Player.StandingOnBlock = c.standing;
    spike.Interact();
    EXPECT_EQ(g_Player.Hurt, c.hit);
    // The player starts with 10 points, and a lethal hit takes all of them.
    if (c.id >= 69) {
      EXPECT_EQ(g_Player.HitPoints, c.hit ? 0 : 10);
    }
  }
}

// Two up-spikes side by side: a player over the seam, beyond this spike's box, is the neighbour's.
TEST_F(SpikeTest, JointRuleSparesThePlayerOverTheSeam) {
  // The left spike is at column 2 and its neighbour at column 3, both in row 3 and pointing up.
  CreationValues up;
  up.state = 8;
  cEnemyObjectBase& left = Make(65, 2, 3, up);
  Make(65, 3, 3, up);
  left.Interact();
  PlacePlayerAt(left.Box, 8, 0);
  g_Player.PositionX = g_Player.SafePositionX = left.Box.right + 10;  // 330: between the two boxes
  g_Player.BoxLeft = g_Player.SafePositionX - 13;
  g_Player.BoxRight = g_Player.SafePositionX + 13;
  // Every object interacts, but neither spike hurts: the point over the seam belongs to the
  // neighbour, whose cell is taken.
  for (size_t i = 0; i < World().StageObjects.size(); ++i) World().StageObjects[i]->Interact();
  EXPECT_EQ(g_Player.Hurt, 0);
  SetGridCell(3, 3, 0);  // the neighbour's cell free: this spike's hit counts
  left.Interact();
  EXPECT_EQ(g_Player.Hurt, 1);
}

TEST_F(SpikeTest, SpikeColumnBesideTheGridReadsAsFree) {
  CreationValues up;
  up.state = 8;
  cEnemyObjectBase& spike = Make(65, 0, 0, up);
  // The player is then moved to read outside the grid, which counts as free, so the joint rule
  // does not spare them.
  spike.SolidCell = {0, 0};
  spike.Interact();
  PlacePlayerAt(spike.Box, 8, 0);
  g_Player.SafePositionX = spike.DrawPosition.x - 5;  // reads column -1
  spike.Interact();
  EXPECT_EQ(g_Player.Hurt, 1);
}

// An up-pointing lethal spike with the player standing on a block at its top.
cEnemyObjectBase& LethalSpikeUnderThePlayer() {
  CreationValues up;
  up.state = 8;
  cEnemyObjectBase& lethal = Make(69, 4, 4, up);
  PlacePlayerAt(lethal.Box, 8, 0);
  g_Player.StandingOnBlock = 1;
  return lethal;
}

// In enjoy mode the first lethal contact costs one point, not all ten, and sets SpikeDown.
TEST_F(SpikeTest, EnjoyModeCostsOnePointThenSpikesIgnoreThePlayer) {
  g_GlobalSaveData.EnjoyMode = 1;
  LethalSpikeUnderThePlayer().Interact();
  EXPECT_EQ(g_Player.HitPoints, 9);
  EXPECT_EQ(g_Player.SpikeDown, 1);
  // Clearing invulnerability and Hurt makes sure any later miss comes from SpikeDown alone.
  g_Player.InvulnerableFrames = 0;
  CreationValues up;
  up.state = 8;
  cEnemyObjectBase& plain = Make(65, 6, 4, up);
  plain.Interact();
  PlacePlayerAt(plain.Box, 8, 0);
  g_Player.Hurt = 0;
  plain.Interact();
  EXPECT_EQ(g_Player.Hurt, 0);
}

TEST_F(SpikeTest, NoDamageOutsideEdit) {
  // Outside edit, a lethal spike under a standing player takes no points, sets no hurt and sets no
  // defeat.
  g_StagePlaySubState = kStageRunning;
  LethalSpikeUnderThePlayer().Interact();
  EXPECT_EQ(g_Player.HitPoints, 10);
  EXPECT_EQ(g_Player.Hurt, 0);
  EXPECT_EQ(g_StagePlayState.DefeatFlag, 0);
}

// ParameterA is the frame the ball expires at: 0 means it never expires within 300 frames and
// leaves no kind-38 effect, while 120 flags removal at frame 120 with one such effect.
TEST_F(SpikeTest, RollingBallExpiresAtFrameA) {
  for (float a : {0.0f, 120.0f}) {
    SCOPED_TRACE(a);
    ResetStageWorld();
    CreationValues values;
    values.parameterA = a;
    cEnemyObjectBase& ball = Make(37, 10, 8, values);
    int expiredAt = 0;
    for (int frame = 1; frame <= 300 && !expiredAt; ++frame) {
      World().ActivateInView();
      World().UpdateObjects();
      if (ball.RemovalFlag) expiredAt = frame;
    }
    EXPECT_EQ(expiredAt, a == 0.0f ? 0 : 120);
    EXPECT_EQ(CountEffects(38), a == 0.0f ? 0 : 1);
  }
}

// The ball is 20 px away, under the 28 px sum of radii, so it hits: 10 points drop to 9.
TEST_F(SpikeTest, RollingBallHitsThePlayerItReaches) {
  cEnemyObjectBase& ball = Make(37, 1, 1);
  ball.DrawPosition = {g_Player.PositionX + 20, g_Player.PositionY};  // radii 15 + 13
  ball.Interact();
  EXPECT_EQ(g_Player.HitPoints, 9);
  EXPECT_EQ(CountEffects(70), 2);  // the ball's burst and the hit's own
  // At 29 px it is past 28, and invulnerability is cleared so the miss comes from distance alone.
  ball.DrawPosition.x = g_Player.PositionX + 29;
  g_Player.InvulnerableFrames = 0;
  ball.Interact();
  EXPECT_EQ(g_Player.HitPoints, 9);
}

TEST_F(SpikeTest, BallChainPlacesBallsAndClampsItsCount) {
  CreationValues values;
  values.parameterB = 3;
  // With ParameterB 3 the chain holds balls 0..3, 60 px apart along x from the anchor; ball 4
  // stays at 0.
  auto& bar = static_cast<Togeball_Bar&>(Make(144, 4, 4, values));
  bar.Update();
  for (int i = 0; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(bar.BallX[i], bar.DrawPosition.x + 60.0f * i);
    EXPECT_FLOAT_EQ(bar.BallY[i], bar.DrawPosition.y);
  }
  EXPECT_FLOAT_EQ(bar.BallX[4], 0.0f);
  values.parameterB = 100;
  auto& big = static_cast<Togeball_Bar&>(Make(144, 4, 4, values));
  // A count of 100 is clamped to 39 at creation, before any update; ball 39 then sits 2340 px out,
  // and DrawSelf runs over the full chain.
  EXPECT_FLOAT_EQ(big.ParameterB, 39.0f);
  big.Update();
  big.DrawSelf();
  EXPECT_FLOAT_EQ(big.BallX[39], big.DrawPosition.x + 60.0f * 39);
}

TEST_F(SpikeTest, TurningAnglesStayWithinOneTurn) {
  ScrewTogebar bar;
  // 65000 plus the turn of 1000 is 66000, which wraps by 65536 to 464, and the heading takes that
  // value.
  bar.ParameterA = 65000.0f;
  bar.ParameterB = 1000.0f;
  bar.Update();
  EXPECT_FLOAT_EQ(bar.ParameterA, 464.0f);
  EXPECT_EQ(bar.Heading, 464);
  Toge_Move ball;
  // An enormous speed must still leave every angle within one turn, for both the moving ball and
  // the chain.
  ball.Speed = 1e30f;
  ball.Heading = 65000;
  ball.DrawSelf();
  EXPECT_LE(ball.Heading, 65535);
  EXPECT_GE(ball.Heading, -65535);
  Togeball_Bar chain;
  chain.Speed = 3e9f;
  for (int i = 0; i < 3; ++i) {
    chain.Update();
    chain.DrawSelf();
  }
  EXPECT_LT(std::abs(chain.ParameterA), 65536.0f);
  EXPECT_LT(std::abs(chain.DrawAngle), 65536);
}

TEST_F(SpikeTest, GearStartsAtFrameBAndDestroysWhatItTouches) {
  EffectSoundLog sounds;
  sounds.Load(&g_SeCrystalBreak, "crystalbreak.wav");
  CreationValues gearValues;
  gearValues.speed = 5;
  gearValues.parameterB = 60;
  // The gear has speed 5 and start frame 60, so it waits through frame 59 and moves 5 px on frame
  // 60.
  cEnemyObjectBase& gear = Make(142, 2, 2, gearValues);
  Make(74, 3, 2);  // a breakable block, solid: its cell is taken
  auto wall = std::make_unique<cMapHitObjectBase>();
  wall->Solid = 1;
  wall->PlaceAtCell(5, 2);
  World().HitBoxes.push_back(std::move(wall));
  SetGridCell(5, 2, 1);
  const float startX = gear.Position.x;
  std::vector<int> removals;
  for (int frame = 1; frame <= 120; ++frame) {
    World().ActivateInView();
    World().UpdateObjects();
    World().InteractObjects();
    // Removals are found by the drop in the combined count of objects and hit boxes.
    const size_t before = World().StageObjects.size() + World().HitBoxes.size();
    World().EraseRemovedObjects();
    if (World().StageObjects.size() + World().HitBoxes.size() < before) removals.push_back(frame);
    // No draw step runs in this loop, so each DrawPosition is copied from Position every frame.
    for (auto& o : World().StageObjects) o->DrawPosition = o->Position;
    if (frame == 59) {
      EXPECT_FLOAT_EQ(gear.Position.x, startX);
    }
    if (frame == 60) {
      EXPECT_FLOAT_EQ(gear.Position.x, startX + 5);
    }
  }
  // The block 80 px on is touched at 51 px (radii 30 + 21), the wall at 70 px (its size 40 + 30).
  EXPECT_EQ(removals, (std::vector<int>{65, 93}));
  // On frame n the gear has moved 5(n-59) px, so the 29 px to the block is covered at frame 65 and
  // the 170 px to the wall at frame 93; each break plays crystalbreak once.
  EXPECT_EQ(CountEffects(57), 60);
  EXPECT_EQ(sounds.Count("crystalbreak.wav"), 2);
  // Both destroyed cells are freed, while the gear's own cell stays taken.
  EXPECT_EQ(GridCellAt(3, 2), 0);
  EXPECT_EQ(GridCellAt(5, 2), 0);
  EXPECT_EQ(GridCellAt(2, 2), 1) << "the gear's own cell stays taken";
}

}  // namespace
