// The object world: its pools and their spawners, set-up, reset and destruction. The passes are in
// world_passes.cpp, the factory in object_factory.cpp.
#include "stageworld/character_manager.h"

#include <algorithm>

#include "engine/angles_random.h"
#include "engine/wipe.h"
#include "stageworld/checked_convert.h"
#include "stageworld/effects/effect_steps.h"
#include "stageworld/object_defeat.h"

CharacterManager cCharacterManagerObj;
// Start values live in ResetStageWorld.
cEnemyObjectBase* PlayerBombObject;
cEnemyObjectBase* PlayerBombCompanion;

namespace {

void StepRing(int& cursor, int ringSize) {
  if (++cursor >= ringSize) cursor = 0;
}

// Walks the ring past at most `maxSkips` active entries and returns the index to overwrite, or -1 when the
// pool is not built (before set-up or after shutdown). A cursor moved out of the ring restarts at 0.
template <typename Pool>
int FindRingSlot(Pool& pool, int& cursor, int ringSize, int maxSkips) {
  if (ringSize <= 0 || pool.size() < static_cast<size_t>(ringSize)) return -1;
  // Stepped in locals: the pool's byte flags may alias the cursor, which would be stored at every step. The
  // entry pointer walks beside the index, so a skip costs no index arithmetic.
  int at = cursor >= 0 && cursor < ringSize ? cursor : 0;
  const auto* entry = pool.data() + at;
  for (int i = 0; i < maxSkips && entry->Active; ++i) {
    if (++at < ringSize) {
      ++entry;
    } else {
      at = 0;
      entry = pool.data();
    }
  }
  cursor = at;
  return at;
}


bool IsPersistentEffectKind(int kind) {
  switch (kind) {
    case kEffect3WideBand: case kEffect7FallingShard: case kEffect14SpinningSmoke: case kEffect59Bubble:
    case kEffect85CheckpointRing: case kEffect100Orbit: case kEffect110DangerFrame: case kEffect111EdgeBand:
    case kEffect120BlueBlob: case kEffect125ClearHalo: case kEffect141Banner:
      return true;
    default:
      return false;
  }
}

void SetUpCoin(Coin& coin) {
  coin.HalfWidth = coin.HalfHeight = 18.0f;
  coin.Radius = 17.0f;
  coin.KindNumber = 17;
  coin.Restitution = 0.9f;
  coin.KeepVerticalSpeed = 1;
  coin.LedgeSupport = 0;
  coin.Inert = 1;
  coin.IgnoresSolidObjects = 1;
  coin.Serial = -1;  // never equal to a stage object's serial, so collision never pairs them
}

}  // namespace

void SpawnWipeEffect(const WipeEffectSpawn& s) {
  const int kind = s.effect == WipeEffect::Mote ? kEffect200WipeMote : kEffect203WipeRiser;
  cCharacterManagerObj.CreateEffect(s.x, s.y, kind, s.speed, s.angle, s.subKind, s.alpha, s.alphaStep, s.scaleX,
                                    s.scaleY, s.parameter);
}

int CharacterManager::CreateEffect(float x, float y, int kind, float speed, int angle, int subKind, int alpha,
                                   int alphaStep, float scaleX, float scaleY, int parameter) {
  int index = FindRingSlot(MainEffects, EffectCursor, EffectRingSize, 4);
  if (index < 0) return EffectCursor;
  if (MainEffects[index].Persistent) {
    StepRing(EffectCursor, EffectRingSize);
    index = EffectCursor;
  }
  // A spawning kind must not take over its own record mid-step: the rest of its step would run on the
  // child's fields. The record being stepped is stepped over as a persistent one is.
  if (&MainEffects[index] == EffectBeingStepped()) {
    StepRing(EffectCursor, EffectRingSize);
    index = EffectCursor;
    if (&MainEffects[index] == EffectBeingStepped()) return EffectCursor;  // a ring of one record
  }
  cEffectRecord& record = MainEffects[index];
  record.Age = 0;
  record.FrameCounter = 0;
  record.Alpha = alpha;
  record.AlphaStep = alphaStep;
  record.Spin = 0;
  record.HalfWidth = record.HalfHeight = 40;
  record.Active = 1;
  record.Kind = static_cast<eEffectKind>(kind);  // scripts may give any number
  record.X = x;
  record.Y = y;
  record.Speed = speed;
  record.Angle = static_cast<float>(angle);
  record.Persistent = IsPersistentEffectKind(kind) ? 1 : 0;
  record.SubKind = static_cast<uint16_t>(subKind);
  record.SubKindValue = static_cast<float>(subKind);
  record.ScaleX = scaleX;
  record.ScaleY = scaleY;
  record.Parameter = parameter;
  StepRing(EffectCursor, EffectRingSize);
  return EffectCursor;
}

void CharacterManager::SpawnEnemyBullet(float x, float y, float, float, float speed, float heading,
                                        float kindFloat1, float kindFloat2, float kindInt5, float, float) {
  const int index = FindRingSlot(BulletPool, BulletCursor, BulletRingSize, 3);
  if (index < 0) return;
  EnemyBullet& bullet = BulletPool[index];
  bullet.RunState = 1;
  bullet.Facing = 40;
  bullet.BulletDamage = 0;
  bullet.OffScreenCull = 1;
  bullet.Inert = 0;
  bullet.StatusFlag = 0;
  bullet.FrameTimer = 0;
  bullet.AnimationCounter = 0;
  bullet.DrawAngle = 0;
  bullet.Active = 1;
  bullet.Position = bullet.DrawPosition = {x, y};
  bullet.Speed = speed;
  bullet.VerticalSpeed = 0.0f;
  bullet.Heading = TruncateToInt(heading);
  bullet.KindFloats[0] = kindFloat1;
  bullet.KindFloats[1] = kindFloat2;
  bullet.KindInts[4] = TruncateToInt(kindInt5);
  bullet.BulletAlpha = 250;
  bullet.TravelledDistance = 0.0f;
  bullet.FirstFlag = 0;
  StepRing(BulletCursor, BulletRingSize);
}

void CharacterManager::SpawnCoin(float x, float y, int type, float vx, float vy) {
  const int index = FindRingSlot(CoinPool, CoinCursor, CoinRingSize, 2);
  if (index < 0) return;
  Coin& coin = CoinPool[index];
  coin.State = type;
  coin.FrameTimer = 0;
  coin.AnimationCounter = 0;
  coin.DrawAngle = static_cast<int>((RandomU32() >> 1) % 65537u);
  coin.Active = 1;
  coin.SetPosition(x, y);
  coin.Speed = vx;
  coin.VerticalSpeed = vy;
  StepRing(CoinCursor, CoinRingSize);
}

void InitObjectPools() {
  CharacterManager& world = cCharacterManagerObj;
  // Each pool holds one entry more than its ring: the set-up loop runs from 0 to the size inclusive.
  const auto poolSize = [](int ringSize) { return static_cast<size_t>(std::max(ringSize, 0)) + 1; };
  world.MainEffects.assign(poolSize(world.EffectRingSize), cEffectRecord{});
  world.SecondEffects.assign(poolSize(world.SecondRingSize), cEffectRecord{});
  EnemyBullet bullet;
  bullet.Serial = -1;
  bullet.HitsSolidObjects = 1;
  world.BulletPool.assign(poolSize(world.BulletRingSize), bullet);
  Coin coin;
  SetUpCoin(coin);
  world.CoinPool.assign(poolSize(world.CoinRingSize), coin);
}

void ReleaseMainEffectRing() {
  std::vector<cEffectRecord>().swap(cCharacterManagerObj.MainEffects);
}

void DestroyObjectWorld() {
  CharacterManager& world = cCharacterManagerObj;
  PlayerBombObject = nullptr;
  PlayerBombCompanion = nullptr;
  std::vector<Coin>().swap(world.CoinPool);
  std::vector<std::unique_ptr<cEnemyObjectBase>>().swap(world.SelectObjects);
  std::vector<EnemyBullet>().swap(world.BulletPool);
  std::vector<std::unique_ptr<cMapHitObjectBase>>().swap(world.HitBoxes);
  std::vector<std::unique_ptr<cEnemyObjectBase>>().swap(world.StageObjects);
  std::vector<cEffectRecord>().swap(world.MainEffects);
  std::vector<cEffectRecord>().swap(world.SecondEffects);
}

void ResetStageWorld() {
  CharacterManager& world = cCharacterManagerObj;
  world.StageObjects.clear();
  world.SelectObjects.clear();
  world.HitBoxes.clear();
  world.SerialCounter = 0;
  world.EffectCursor = world.SecondCursor = world.BulletCursor = world.CoinCursor = 0;
  world.EffectRingSize = kStartEffectRingSize;
  world.SecondRingSize = kStartSecondRingSize;
  world.BulletRingSize = kStartBulletRingSize;
  world.CoinRingSize = kStartCoinRingSize;
  PlayerBombObject = nullptr;
  PlayerBombCompanion = nullptr;
  InitObjectPools();
  InitStagePlayState();
  ResetRand15();
  ResetStageHits();
}
