// The pools of the object world: their sizes, the ring walks of the three spawners and what each spawn
// writes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "stage_world_fixture.h"

namespace {

using PoolTest = StageWorldTest;

// Shorthand for the global world that every test here spawns into and inspects.
CharacterManager& World() { return cCharacterManagerObj; }

// Spawns a main-ring effect of `kind` at (10, 20) with alpha 255 and X scale 1, everything else 0.
// It returns the cursor CreateEffect leaves behind, which the ring tests compare with the record
// taken plus one.
int SpawnEffect(int kind = 1) {
  return World().CreateEffect(10, 20, kind, 0, 0, 0, 255, 0, 1, 0, 0);
}

// Index of the one record that changed kind to `kind` since all were 0.
int IndexOfKind(int kind) {
  // Scans from the front and returns the first match, so it is only meaningful for a nonzero kind
  // while the other records still hold kind 0.
  for (size_t i = 0; i < World().MainEffects.size(); ++i)
    if (World().MainEffects[i].Kind == kind) return int(i);
  // No record took the kind; -1 then fails any index comparison.
  return -1;
}

}  // namespace

TEST_F(PoolTest, EveryPoolHoldsOneEntryMoreThanItsRing) {
  EXPECT_EQ(World().MainEffects.size(), 2401u);
  EXPECT_EQ(World().SecondEffects.size(), 301u);
  EXPECT_EQ(World().BulletPool.size(), 601u);
  EXPECT_EQ(World().CoinPool.size(), 501u);
  // Every pooled coin carries these values before any spawn: inert, ignoring solid objects, with
  // serial -1 and kind 17.
  const Coin& coin = World().CoinPool[0];
  EXPECT_EQ(coin.HalfWidth, 18);
  EXPECT_EQ(coin.HalfHeight, 18);
  EXPECT_EQ(coin.Radius, 17);
  EXPECT_EQ(coin.KindNumber, 17);
  EXPECT_FLOAT_EQ(coin.Restitution, 0.9f);
  EXPECT_EQ(coin.KeepVerticalSpeed, 1);
  EXPECT_EQ(coin.LedgeSupport, 0);
  EXPECT_EQ(coin.Inert, 1);
  EXPECT_EQ(coin.IgnoresSolidObjects, 1);
  EXPECT_EQ(coin.Serial, -1);
  // The spare last bullet has the same defaults, so they are set on every entry and not only on
  // those the ring hands out.
  EXPECT_EQ(World().BulletPool[600].Serial, -1);
  EXPECT_EQ(World().BulletPool[600].HitsSolidObjects, 1);
}

TEST_F(PoolTest, CreateEffectWritesTheSpawnValuesAndReturnsTheNextCursor) {
  cEffectRecord& record = World().MainEffects[0];
  record.Age = 50;
  record.FrameCounter = 9;
  record.Spin = 700;
  record.Red = 11;  // spawning leaves the tint of the previous effect
  record.Active = 0;
  // The cursor starts at 0, so record 0 is written and the next cursor, 1, is returned.
  EXPECT_EQ(World().CreateEffect(12.5f, -3, 42, 2.5f, 16384, 70000, 200, -5, 1.5f, 0.25f, 77), 1);
  EXPECT_EQ(record.Age, 0);
  EXPECT_EQ(record.FrameCounter, 0);
  EXPECT_EQ(record.Spin, 0);
  EXPECT_EQ(record.Red, 11);
  EXPECT_EQ(record.Active, 1);
  EXPECT_EQ(record.Persistent, 0);
  EXPECT_EQ(record.Kind, 42);
  EXPECT_EQ(record.X, 12.5f);
  EXPECT_EQ(record.Y, -3);
  EXPECT_EQ(record.Speed, 2.5f);
  EXPECT_EQ(record.Angle, 16384.0f);
  EXPECT_EQ(record.SubKind, 70000 & 0xFFFF);  // stored in 16 bits
  EXPECT_EQ(record.SubKindValue, 70000.0f);   // and as spawned
  EXPECT_EQ(record.Alpha, 200);
  EXPECT_EQ(record.AlphaStep, -5);
  // None of the arguments sets the half size: each spawn gives 40 by 40.
  EXPECT_EQ(record.HalfWidth, 40);
  EXPECT_EQ(record.HalfHeight, 40);
  EXPECT_EQ(record.ScaleX, 1.5f);
  EXPECT_EQ(record.ScaleY, 0.25f);
  EXPECT_EQ(record.Parameter, 77);
}

TEST_F(PoolTest, PersistentKinds) {
  const std::set<int> kPersistent = {3, 7, 14, 59, 85, 100, 110, 111, 120, 125, 141};
  // Record k takes kind k: each spawn leaves the cursor on a free record.
  for (int kind = 0; kind <= 301; ++kind) SpawnEffect(kind);
  // Kinds 0 to 301 land in records 0 to 301. Only the eleven kinds in the set come out persistent;
  // every other kind clears the flag.
  for (int kind = 0; kind <= 301; ++kind) {
    ASSERT_EQ(World().MainEffects[kind].Kind, kind);
    EXPECT_EQ(World().MainEffects[kind].Persistent, kPersistent.count(kind)) << "kind " << kind;
  }
}

TEST_F(PoolTest, EffectRingSkipsAtMostFourActiveAndOnePersistentRecord) {
  struct Case { const char* name; int active; std::set<int> persistent; int taken; };
  // Each case marks records from 0 active and some persistent, with the cursor at 0. With six
  // active, the walk passes records 0 to 3 and overwrites active record 4. If record 4 is
  // persistent, the walk moves one further to 5 and overwrites it, even when 5 is persistent too.
  // A persistent record among the first four costs no extra step.
  const Case kCases[] = {
      {"free cursor", 0, {}, 0},
      {"two active", 2, {}, 2},
      {"four active", 4, {}, 4},
      {"six active: the fifth is overwritten", 6, {}, 4},
      {"persistent where the walk ends", 6, {4}, 5},
      {"two persistent in a row: the second is overwritten", 6, {4, 5}, 5},
      {"persistent passed during the walk", 6, {1}, 4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case, so records marked by the previous case do not carry over.
    ResetStageWorld();
    for (int i = 0; i < c.active; ++i) World().MainEffects[i].Active = 1;
    for (int i : c.persistent) World().MainEffects[i].Persistent = 1;
    // The returned cursor is one past the record taken.
    EXPECT_EQ(SpawnEffect(99), c.taken + 1);
    EXPECT_EQ(IndexOfKind(99), c.taken);
  }
}

TEST_F(PoolTest, EffectRingWrapsBeforeTheLastRecord) {
  World().EffectCursor = 2399;
  // The ring holds 2,400 records: taking record 2399 wraps the cursor to 0, never to 2400.
  EXPECT_EQ(SpawnEffect(5), 0);
  EXPECT_EQ(World().MainEffects[2399].Kind, 5);
  // A saturated ring: every spawn lands on an active record and the 2,401st record stays untouched.
  for (int i = 0; i < 3 * 2401; ++i) SpawnEffect(6);
  EXPECT_EQ(World().MainEffects[2400].Active, 0);
  EXPECT_EQ(World().MainEffects[2400].Kind, 0);
  EXPECT_EQ(World().SecondEffects[300].Active, 0);
}

// The walk past active records wraps at the ring size: the spare record after the ring is never looked at,
// even when it is active, and the walk goes on from the ring's first record.
TEST_F(PoolTest, EffectWalkWrapsMidWalk) {
  // Cursor 2398: records 2398 and 2399 are skipped as active, and 2400 is not looked at. After the
  // wrap, 0 is skipped and record 1 is taken, so 2 is returned.
  for (int i : {2398, 2399, 2400, 0}) World().MainEffects[size_t(i)].Active = 1;
  World().EffectCursor = 2398;
  EXPECT_EQ(SpawnEffect(7), 2);
  EXPECT_EQ(IndexOfKind(7), 1);
}

TEST_F(PoolTest, BulletAndCoinRingsSkipAtMostThreeAndTwo) {
  // Entries 0 to 5 of both pools are active and both cursors are at 0.
  for (int i = 0; i < 6; ++i) World().BulletPool[i].Active = World().CoinPool[i].Active = 1;
  World().SpawnEnemyBullet(0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(World().BulletCursor, 4);
  // Three active bullets are skipped, so bullet 3 is written and the cursor moves to 4. RunState 1
  // marks a written bullet.
  EXPECT_EQ(World().BulletPool[3].RunState, 1);
  World().SpawnCoin(0, 0, 2, 0, 0);
  EXPECT_EQ(World().CoinCursor, 3);
  // Two active coins are skipped, so coin 2 takes the type argument 2 as its State.
  EXPECT_EQ(World().CoinPool[2].State, 2);
  // The last bullet and coin are never handed out.
  World().BulletCursor = 599;
  World().CoinCursor = 499;
  // Starting at each ring's last index, 1,300 spawns go round the 600-bullet and 500-coin rings
  // more than twice.
  for (int i = 0; i < 1300; ++i) {
    World().SpawnEnemyBullet(0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0);
    World().SpawnCoin(0, 0, 0, 0, 0);
  }
  EXPECT_EQ(World().BulletPool[600].Active, 0);
  EXPECT_EQ(World().CoinPool[500].Active, 0);
}

TEST_F(PoolTest, SpawnCoinPlacesACoinOfTheType) {
  Coin& coin = World().CoinPool[0];
  coin.FrameTimer = 33;
  coin.AnimationCounter = 12;
  // The arguments are x, y, coin type, horizontal and vertical speed.
  World().SpawnCoin(300, 420, 1, -0.5f, -6);
  EXPECT_EQ(coin.State, 1);
  EXPECT_EQ(coin.FrameTimer, 0);
  EXPECT_EQ(coin.AnimationCounter, 0);
  // The draw angle is set on each spawn within 0 to 65536, whatever it held before.
  EXPECT_GE(coin.DrawAngle, 0);
  EXPECT_LE(coin.DrawAngle, 65536);
  EXPECT_EQ(coin.Active, 1);
  EXPECT_EQ(coin.Position.x, 300);
  EXPECT_EQ(coin.DrawPosition.y, 420);
  EXPECT_EQ(coin.SpawnPoint.x, 300);
  EXPECT_EQ(coin.Box.top, 402);  // half size 18
  EXPECT_EQ(coin.Speed, -0.5f);
  EXPECT_EQ(coin.VerticalSpeed, -6);
  // The spawn advanced the cursor from 0 to 1.
  EXPECT_EQ(World().CoinCursor, 1);
}

TEST_F(PoolTest, SpawnEnemyBulletSetsTheFlyingBullet) {
  EnemyBullet& bullet = World().BulletPool[0];
  bullet.BulletDamage = 4;
  bullet.Inert = 1;
  bullet.StatusFlag = 1;
  bullet.VerticalSpeed = 3;
  bullet.TravelledDistance = 99;
  bullet.FirstFlag = 1;
  // Old values are planted beforehand so the spawn must overwrite them. Among the arguments, 5 is
  // the speed, 8192.9 the heading, 0.5 and 0.75 the two kind floats, and -7.8 kind int 4.
  World().SpawnEnemyBullet(640, 360, 11, 12, 5, 8192.9f, 0.5f, 0.75f, -7.8f, 18, 19);
  EXPECT_EQ(bullet.RunState, 1);
  EXPECT_EQ(bullet.Facing, 40);
  EXPECT_EQ(bullet.BulletDamage, 0);
  EXPECT_EQ(bullet.OffScreenCull, 1);
  EXPECT_EQ(bullet.Inert, 0);
  EXPECT_EQ(bullet.StatusFlag, 0);
  EXPECT_EQ(bullet.Active, 1);
  EXPECT_EQ(bullet.Position.x, 640);
  EXPECT_EQ(bullet.DrawPosition.y, 360);
  EXPECT_EQ(bullet.SpawnPoint.x, 0);  // not a placement
  EXPECT_EQ(bullet.Speed, 5);
  // The spawn does not take the vertical speed; it clears it.
  EXPECT_EQ(bullet.VerticalSpeed, 0);
  // 8192.9 becomes 8192 and -7.8 becomes -7 below, so the fractions are dropped toward zero.
  EXPECT_EQ(bullet.Heading, 8192);
  EXPECT_EQ(bullet.KindFloats[0], 0.5f);
  EXPECT_EQ(bullet.KindFloats[1], 0.75f);
  EXPECT_EQ(bullet.KindInts[4], -7);
  EXPECT_EQ(bullet.BulletAlpha, 250);
  EXPECT_EQ(bullet.TravelledDistance, 0);
  EXPECT_EQ(bullet.FirstFlag, 0);
}

TEST_F(PoolTest, BulletValuesOutsideTheIntRangeAreDefined) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  // A plain float-to-int cast of NaN or 1e20 is undefined in C++. The spawn gives a NaN heading 0
  // and clamps 1e20 to the int maximum.
  World().SpawnEnemyBullet(0, 0, 0, 0, 5, kNaN, 0, 0, 1e20f, 0, 0);
  EXPECT_EQ(World().BulletPool[0].Heading, 0);
  EXPECT_EQ(World().BulletPool[0].KindInts[4], std::numeric_limits<int>::max());
}

TEST_F(PoolTest, SpawningIntoReleasedPoolsDoesNothing) {
  ReleaseMainEffectRing();
  // With the main ring released, CreateEffect returns 0 and writes nothing.
  EXPECT_EQ(SpawnEffect(), 0);
  DestroyObjectWorld();
  DestroyObjectWorld();  // idempotent
  World().SpawnCoin(0, 0, 0, 0, 0);
  World().SpawnEnemyBullet(0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0);
  World().ActivateInView();
  RunEffects();
  // The spawns and updates above must return without writing an entry; the coin pool stays empty.
  EXPECT_TRUE(World().CoinPool.empty());
}
