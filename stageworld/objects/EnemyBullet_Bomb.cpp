// A placed bomb with a 200-frame fuse that explodes and breaks what lies in reach.
#include "stageworld/objects/EnemyBullet_Bomb.h"

#include "stageworld/character_manager.h"
#include "stageworld/objects/fuse_bomb.h"

namespace {

constexpr FuseBombProfile kProfile{199, 0.05f, true, 5.0f, 40.0f, 17};

bool IsBreakableBlock(int kind) {
  return kind == 74 || kind == 75 || kind == 79;
}

}  // namespace

void EnemyBullet_Bomb::Update() {
  if (BurnFuse(*this, kProfile, false)) {
    LastHitDamage = 9;  // others read 9 as a hit by an explosion
    Killable = 1;
    GrowBlast(*this, kProfile, kProfile.radiusMax);
    if (FrameTimer == 0) BombBurst(*this);
    if (FrameTimer % 3 == 0) BombSmoke(*this);
    BreakBlocksInReach();
  }
  MoveByAngle();
}

void EnemyBullet_Bomb::BreakBlocksInReach() {
  const auto& objects = cCharacterManagerObj.StageObjects;
  for (size_t i = 0; i < objects.size(); ++i) {
    cEnemyObjectBase& other = *objects[i];
    if (other.Active && IsBreakableBlock(other.KindNumber) && WithinBlast(*this, other)) other.LastHitDamage = 9;
  }
}

void EnemyBullet_Bomb::DrawSelf() {
  DrawFuseBomb(*this, 0xFF503C50u);
}
