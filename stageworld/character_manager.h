// The object world: the one CharacterManager (cCharacterManagerObj) owning the stage objects, the map hit
// boxes and the title or stage-select objects, and four pools reused in place: main effect records, a
// second effect pool, enemy bullets and coins. It hands out serials, spawns from the pools without
// allocating, builds objects from map ids (object_factory.cpp) and runs the per-frame passes.
//
// Passes walk their lists by index and re-read the size at each step, so an object that CreateObject
// appends during a pass is visited by that same pass; no iterator or reference is held across a call into
// an object. Objects are destroyed only by EraseRemovedObjects, after the passes.
#pragma once

#include <memory>
#include <vector>

#include "stageworld/cEffectRecord.h"
#include "stageworld/cEnemyObjectBase.h"
#include "stageworld/cMapHitObjectBase.h"
#include "stageworld/objects/Coin.h"
#include "stageworld/objects/EnemyBullet.h"

struct WipeEffectSpawn;

// The fifteen creation values a map object carries besides its id, named by what they fill.
struct CreationValues {
  float state = 0.0f;       // 1: state and home state (truncated to an integer)
  float speed = 0.0f;       // 2: speed and base speed
  float parameterA = 0.0f;  // 3
  float parameterB = 0.0f;  // 4: also the fragile state (truncated)
  int kindInt5 = 0;         // 5
  int kindInt6 = 0;         // 6
  int kindInt7 = 0;         // 7
  int kindInt1 = 0;         // 8: kind integers 1 and 2
  int kindInt3 = 0;         // 9
  int kindInt4 = 0;         // 10
  float kindFloat1 = 0.0f;  // 11
  float kindFloat2 = 0.0f;  // 12: 1.0 or more makes a respawner; not 0 keeps a movable piece on the board
  float kindFloat3 = 0.0f;  // 13
  float kindFloat4 = 0.0f;  // 14
  float kindFloat5 = 0.0f;  // 15: 1.0 or more makes the object active at once
};

// Start values of the ring sizes, used by the members and by ResetStageWorld.
inline constexpr int kStartEffectRingSize = 2400;
inline constexpr int kStartSecondRingSize = 300;
inline constexpr int kStartBulletRingSize = 600;
inline constexpr int kStartCoinRingSize = 500;

class CharacterManager {
 public:
  int SerialCounter = 0;
  // Each spawner wraps its cursor at the ring size; the pools hold one entry more, never handed out.
  int EffectCursor = 0, EffectRingSize = kStartEffectRingSize;
  int SecondCursor = 0, SecondRingSize = kStartSecondRingSize;
  int BulletCursor = 0, BulletRingSize = kStartBulletRingSize;
  int CoinCursor = 0, CoinRingSize = kStartCoinRingSize;
  std::vector<cEffectRecord> MainEffects;
  std::vector<cEffectRecord> SecondEffects;
  std::vector<std::unique_ptr<cEnemyObjectBase>> StageObjects;  // creation order
  std::vector<std::unique_ptr<cMapHitObjectBase>> HitBoxes;
  std::vector<EnemyBullet> BulletPool;
  std::vector<std::unique_ptr<cEnemyObjectBase>> SelectObjects;  // title and stage-select objects
  std::vector<Coin> CoinPool;

  // Spawns an effect record and returns the new cursor. Never fails and never allocates: after skipping
  // at most four active records (and one persistent one) it overwrites the record it lands on.
  int CreateEffect(float x, float y, int kind, float speed, int angle, int subKind, int alpha, int alphaStep,
                   float scaleX, float scaleY, int parameter);
  // Values 1, 2, 8 and 9 are carried and have no effect.
  void SpawnEnemyBullet(float x, float y, float value1, float value2, float speed, float heading, float kindFloat1,
                        float kindFloat2, float kindInt5, float value8, float value9);
  void SpawnCoin(float x, float y, int type, float vx, float vy);
  // Builds the object of a map id at (x, y) relative to the map origin and hands it to the list of the
  // current scene. Ids without a kind make nothing.
  void CreateObject(int id, const CreationValues& values, float x, float y);

  void ActivateInView();
  void UpdateObjects();
  void InteractObjects();
  // The bullets' and the coins' passes read the stage objects through a grid built at their start: neither
  // moves, adds or removes a stage object (object_grid.h).
  void InteractBullets();
  void UpdateCoins();
  void EraseRemovedObjects();
  void DeactivateBullets();
};

extern CharacterManager cCharacterManagerObj;
// The player's bomb, kept active by the activation pass while near the view, and its companion. Cleared
// by the stage teardown and when the object they name is erased.
extern cEnemyObjectBase* PlayerBombObject;
extern cEnemyObjectBase* PlayerBombCompanion;

// Builds the pools of the game set-up (again in place when they exist): 2,401 + 301 effect records, 601
// bullets and 501 coins.
void InitObjectPools();
// The screen wipe's motes and risers, spawned into the main effect ring as any other effect (the wipe's
// effect spawner).
void SpawnWipeEffect(const WipeEffectSpawn& spawn);
// Runs every active effect record of both pools for one frame.
void RunEffects();
// Resets every record of the main pool (the second pool is left alone).
void ClearEffects();
// Deletes every record of the main effect ring and empties it (shutdown).
void ReleaseMainEffectRing();
// Deletes every object, hit box and record and frees the lists; called once by the teardown, idempotent.
void DestroyObjectWorld();
// For tests: lists emptied, cursors, serial and bomb pointers, the stage-play record and the camera back to
// their start values, r15 reseeded; the pools are rebuilt in place at their set-up values.
void ResetStageWorld();
