// Defeat and respawn of stage objects, the hit burst, and the player's hit.
#include <gtest/gtest.h>

#include <vector>

#include "records/player.h"
#include "records/save_data.h"
#include "stage_world_fixture.h"
#include "stageworld/object_defeat.h"

namespace {

CharacterManager& World() { return cCharacterManagerObj; }

// Only active records are counted, so an inactive slot of the same kind does not add to a test's
// census.
std::vector<const cEffectRecord*> EffectsOfKind(int kind) {
  std::vector<const cEffectRecord*> found;
  for (const cEffectRecord& r : World().MainEffects) {
    if (r.Active && r.Kind == kind) found.push_back(&r);
  }
  return found;
}

int ActiveCoins() {
  int count = 0;
  // Each coin adds its Active flag, so the sum is the number of live coins in the pool.
  for (const Coin& coin : World().CoinPool) count += coin.Active;
  return count;
}

class DefeatTest : public StageWorldTest {
 protected:
  void SetUp() override {
    StageWorldTest::SetUp();
    ConstructPlayerGlobal();
    ResetSaveState();
    // Entries 0 and 1 bound x at 0..1920, and entries 2 and 3 bound y at 0..1080. The burst test
    // depends on these four.
    const float view[6] = {0, 1920, 0, 1080, 960, 540};
    std::copy(std::begin(view), std::end(view), g_ViewBounds);
  }
  void TearDown() override {
    // The save state and player are reset again here, so global changes made by a test do not leak
    // into later tests.
    ResetSaveState();
    ConstructPlayerGlobal();
    StageWorldTest::TearDown();
  }

  // A killable object with no hit points left, worth 4 experience and still Solid, is ready for
  // its first Defeat call.
  static cEnemyObjectBase Defeated(float x, float y) {
    cEnemyObjectBase o;
    o.SetPosition(x, y);
    o.HitPoints = 0.0f;
    o.Killable = 1;
    o.ExperienceValue = 4;
    o.Solid = 1;
    return o;
  }
};

TEST_F(DefeatTest, FirstFrameGivesExperienceBurstAndCoin) {
  cEnemyObjectBase o = Defeated(500, 500);
  // DropCounts[0] = 1 asks for one coin. The first Defeat call grants ExperienceValue 4, clears
  // Solid and spawns the effects. The coin appears 32 above the object (y 468), rising at -6 with
  // a horizontal speed in [-1, 1), and the object is not yet removed.
  o.DropCounts[0] = 1;
  o.Defeat();
  EXPECT_EQ(g_Player.Experience, 4u);
  EXPECT_EQ(o.Solid, 0);
  EXPECT_EQ(EffectsOfKind(127).size(), 6u);
  EXPECT_EQ(EffectsOfKind(40).size(), 6u);
  EXPECT_EQ(EffectsOfKind(71).size(), 1u);
  ASSERT_EQ(ActiveCoins(), 1);
  const Coin& coin = World().CoinPool[0];
  EXPECT_FLOAT_EQ(coin.Position.x, 500.0f);
  EXPECT_FLOAT_EQ(coin.Position.y, 468.0f);
  EXPECT_FLOAT_EQ(coin.VerticalSpeed, -6.0f);
  EXPECT_GE(coin.Speed, -1.0f);
  EXPECT_LT(coin.Speed, 1.0f);
  EXPECT_EQ(coin.State, 0);
  EXPECT_EQ(o.RemovalFlag, 0);
}

TEST_F(DefeatTest, BurstOnlyInsideTheWidenedViewAndWhenNotQuiet) {
  struct Case {
    const char* name;
    float x, y;
    uint8_t quiet, dying;
    bool burst;
  };
  // The view is widened by 120 on each side: x -120 still bursts and -121 does not, and y 1200
  // lies within 1080 + 120. QuietDefeat and Dying each stop the burst but not the coin.
  const Case kCases[] = {
      {"inside the margin on the left", -120, 500, 0, 0, true},
      {"beyond the margin on the left", -121, 500, 0, 0, false},
      {"below the view within the margin", 500, 1200, 0, 0, true},
      {"quiet", 500, 500, 1, 0, false},
      {"dying", 500, 500, 0, 1, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    // Each case rebuilds the 0..1920 by 0..1080 view after ResetStageWorld.
    std::fill(std::begin(g_ViewBounds), std::begin(g_ViewBounds) + 4, 0.0f);
    g_ViewBounds[1] = 1920;
    g_ViewBounds[3] = 1080;
    cEnemyObjectBase o = Defeated(c.x, c.y);
    o.QuietDefeat = c.quiet;
    o.Dying = c.dying;
    o.DropCounts[0] = 1;
    o.Defeat();
    EXPECT_EQ(EffectsOfKind(71).size(), c.burst ? 1u : 0u);
    EXPECT_EQ(ActiveCoins(), 1);  // the rewards drop either way
  }
}

TEST_F(DefeatTest, DamageFiveShowsSixEffectsAndRemoves) {
  cEnemyObjectBase o = Defeated(500, 500);
  // LastHitDamage 5 takes a separate path. It makes six kind 109 effects fanned 10922 apart from
  // angle 49152, each at speed 3, and sets RemovalFlag on the very first call.
  o.LastHitDamage = 5;
  o.Defeat();
  const auto shards = EffectsOfKind(109);
  ASSERT_EQ(shards.size(), 6u);
  for (size_t k = 0; k < shards.size(); ++k) {
    EXPECT_FLOAT_EQ(shards[k]->Angle, static_cast<float>(49152 + static_cast<int>(k) * 10922));
    EXPECT_FLOAT_EQ(shards[k]->Speed, 3.0f);
  }
  EXPECT_EQ(o.RemovalFlag, 1);
  EXPECT_TRUE(World().StageObjects.empty());  // id 421 makes nothing
}

TEST_F(DefeatTest, RemovedAfterFrameThirtyOneAndFliesAlongTheKnockBack) {
  cEnemyObjectBase o = Defeated(500, 500);
  o.Speed = 2.0f;
  o.KnockBackAngle = 0;
  // Thirty calls at Speed 2 along angle 0 move x by 2 x 30 = 60, to 560, while y falls.
  // Throughout, the object stays unremoved and DrawPosition tracks Position.
  for (int frame = 1; frame <= 30; ++frame) o.Defeat();
  EXPECT_EQ(o.RemovalFlag, 0);
  EXPECT_FLOAT_EQ(o.Position.x, 560.0f);
  EXPECT_GT(o.Position.y, 500.0f);  // gravity 0.3 per frame
  EXPECT_FLOAT_EQ(o.DrawPosition.y, o.Position.y);
  // The 31st call is the one that removes the object and adds the kind 123 effect.
  o.Defeat();
  EXPECT_EQ(o.RemovalFlag, 1);
  EXPECT_EQ(EffectsOfKind(123).size(), 1u);
  EXPECT_EQ(EffectsOfKind(127).size(), 12u);  // six from the first frame, six now
}

TEST_F(DefeatTest, RespawnWaitsAndBurstsOnlyFromAnActiveTimer) {
  // Timer 5 makes one kind 71 burst and timer 0 makes none. Either way the object gets
  // MaxHitPoints back, goes back to SpawnPoint with BaseSpeed and HomeState, and waits with
  // FrameTimer -420.
  for (int timer : {5, 0}) {
    SCOPED_TRACE(timer);
    ResetStageWorld();
    g_ViewBounds[1] = 1920;
    g_ViewBounds[3] = 1080;
    cEnemyObjectBase o = Defeated(300, 300);
    o.MaxHitPoints = 3.0f;
    o.BaseSpeed = 1.5f;
    o.HomeState = 4;
    o.SetPosition(500, 500);  // it wandered off its spawn point
    o.SpawnPoint = {300, 300};
    o.FrameTimer = timer;
    o.DefeatAndRespawn();
    EXPECT_EQ(EffectsOfKind(71).size(), timer > 0 ? 1u : 0u);
    EXPECT_FLOAT_EQ(o.HitPoints, 3.0f);
    EXPECT_EQ(o.FrameTimer, -420);
    EXPECT_FLOAT_EQ(o.Position.x, 300.0f);
    EXPECT_FLOAT_EQ(o.Speed, 1.5f);
    EXPECT_EQ(o.State, 4);
  }
}

TEST_F(DefeatTest, HitBurstCensus) {
  SpawnHitBurst(200, 300);
  ASSERT_EQ(EffectsOfKind(70).size(), 1u);
  const auto flash = EffectsOfKind(110);
  ASSERT_EQ(flash.size(), 1u);
  // The kind 110 flash sits at (0, 0), not at the burst point.
  EXPECT_FLOAT_EQ(flash[0]->X, 0.0f);
  EXPECT_FLOAT_EQ(flash[0]->Y, 0.0f);
  for (int kind : {52, 57}) {
    SCOPED_TRACE(kind);
    const auto rays = EffectsOfKind(kind);
    ASSERT_EQ(rays.size(), 12u);
    for (size_t k = 0; k < rays.size(); ++k) {
      // The twelve rays are 5461 apart, from 5461 up to 12 x 5461 = 65532, and all start at x 200.
      // Kind 52 moves at 8 and kind 57 at 4.
      EXPECT_FLOAT_EQ(rays[k]->Angle, static_cast<float>(5461 * static_cast<int>(k + 1)));
      EXPECT_FLOAT_EQ(rays[k]->X, 200.0f);
      EXPECT_FLOAT_EQ(rays[k]->Speed, kind == 52 ? 8.0f : 4.0f);
    }
  }
}

TEST_F(DefeatTest, PlayerHitGates) {
  struct Case {
    const char* name;
    void (*arrange)();
    bool hurt;
  };
  // The first row, with nothing changed, shows a hit in the edit sub-state taking 3 of 10 points.
  // Each later row turns on one condition that blocks the whole hit.
  const Case kCases[] = {
      {"edit sub-state", [] {}, true},
      {"robots running", [] { g_StagePlaySubState = kStageRunning; }, false},
      {"invulnerable", [] { g_Player.InvulnerableFrames = 1; }, false},
      {"already defeated", [] { g_StagePlayState.DefeatFlag = 1; }, false},
      {"stage stopped", [] { StageHits.SecondStopFlag = 1; }, false},
      {"second invulnerability", [] { g_Player.ExtraInvulnerableFrames = 1; }, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    ConstructPlayerGlobal();
    g_StagePlaySubState = kStageEdit;
    g_Player.VelocityX = 4.0f;
    // Both values start non-zero, so a hit can be seen to reset them.
    g_FreezeFrames = 9;
    c.arrange();
    g_Player.TakeDamage(3);
    EXPECT_EQ(g_Player.HitPoints, c.hurt ? 7 : 10);
    EXPECT_EQ(g_Player.Hurt, c.hurt);
    EXPECT_EQ(EffectsOfKind(70).size(), c.hurt ? 1u : 0u);
    // A blocked hit must leave everything untouched, so the hit's other effects are only checked
    // when it went through.
    if (!c.hurt) continue;
    EXPECT_EQ(g_Player.InvulnerableFrames, 100);
    EXPECT_FLOAT_EQ(g_Player.VelocityX, 0.0f);
    EXPECT_EQ(g_FreezeFrames, 0);
    EXPECT_EQ(StageHits.DamageCounter, 1);
    EXPECT_EQ(StageHits.ShakeFrames, 10);
    EXPECT_EQ(EffectsOfKind(201).size(), 1u);
    EXPECT_EQ(g_StagePlayState.DefeatFlag, 0);
  }
}

TEST_F(DefeatTest, DefeatFlagOnlyWithALifeLeft) {
  for (int lives : {1, 0}) {
    SCOPED_TRACE(lives);
    ResetStageWorld();
    ConstructPlayerGlobal();
    g_StagePlaySubState = kStageEdit;
    // Damage of 25 against 10 points leaves HitPoints at 0 and adds 0x52 to the existing
    // MotionFlags bit. DefeatFlag is set only when the current save slot has at least one life.
    g_SaveData.Lives[g_SaveData.CurrentSlot] = lives;
    g_Player.MotionFlags = 1;
    g_Player.TakeDamage(25);
    EXPECT_EQ(g_Player.HitPoints, 0);
    EXPECT_EQ(g_Player.MotionFlags, 1 + 0x52);
    EXPECT_EQ(g_StagePlayState.DefeatFlag, lives >= 1 ? 1 : 0);
  }
}

TEST_F(DefeatTest, StandOnSurfaceCancelsRisingOnly) {
  g_Player.VelocityY = -3.0f;
  // A rising VelocityY of -3 is cut to 0. SafePositionY becomes one below the surface, 201, and
  // the box spans 24 above and below it. A falling speed of 2 is left as it was.
  g_Player.StandOnSurface(200.0f);
  EXPECT_FLOAT_EQ(g_Player.VelocityY, 0.0f);
  EXPECT_FLOAT_EQ(g_Player.SafePositionY, 201.0f);
  EXPECT_FLOAT_EQ(g_Player.BoxTop, 201.0f - 24.0f);
  EXPECT_FLOAT_EQ(g_Player.BoxBottom, 201.0f + 24.0f);
  g_Player.VelocityY = 2.0f;
  g_Player.StandOnSurface(200.0f);
  EXPECT_FLOAT_EQ(g_Player.VelocityY, 2.0f);
}

}  // namespace
