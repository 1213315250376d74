// The player's bomb: a 140-frame fuse, then an explosion that damages what lies in reach.
#include "stageworld/objects/PlayerBullet_Bomb.h"

#include <cmath>

#include "records/player.h"
#include "stageworld/character_manager.h"
#include "stageworld/objects/fuse_bomb.h"

namespace {

// State 1 is the strong bomb: a wider blast and more damage.
constexpr FuseBombProfile kProfile{139, 0.05f, false, 10.0f, 50.0f, 19};
constexpr float kStrongRadiusMax = 70.0f;
constexpr int kHitPause = 15;  // invulnerable frames after a hit: one hit per object per 15 frames

bool IsBlastBreakable(int kind) {
  return kind == 74 || kind == 75 || kind == 79 || kind == 127 || kind == 128 || kind == 174;
}

// Box objects are reached when their box overlaps the square of half size `radius` around the centre.
bool BoxInReach(const cEnemyObjectBase& other, const Vec2f& centre, float radius) {
  return other.Box.left <= centre.x + radius && other.Box.right >= centre.x - radius &&
         other.Box.top <= centre.y + radius && other.Box.bottom >= centre.y - radius;
}

}  // namespace

void PlayerBullet_Bomb::Update() {
  if (BurnFuse(*this, kProfile, false)) {
    GrowBlast(*this, kProfile, State == 1 ? kStrongRadiusMax : kProfile.radiusMax);
    if (FrameTimer == 0) BombBurst(*this);
    if (FrameTimer % 3 == 0) BombSmoke(*this);
    DamageInReach();
  }
  MoveByAngle();
}

void PlayerBullet_Bomb::DamageInReach() {
  const float damage = g_Player.Power * (State == 1 ? 0.7f : 0.5f);
  const auto& objects = cCharacterManagerObj.StageObjects;
  for (size_t i = 0; i < objects.size(); ++i) {
    cEnemyObjectBase& other = *objects[i];
    if (&other == this || !other.Active) continue;
    const bool waitingRespawner = other.Respawner && other.FrameTimer <= 0;
    const bool inReach = other.BoxCollision ? BoxInReach(other, DrawPosition, Radius) : WithinBlast(*this, other);
    if (other.Killable && !waitingRespawner && other.InvulnerableFrames < 1 && inReach) {
      other.TakeDamage(damage);
      other.InvulnerableFrames = kHitPause;
    }
    if (IsBlastBreakable(other.KindNumber) && WithinBlast(*this, other)) {
      other.InvulnerableFrames = 3;
      other.LastHitDamage = 9;
    }
  }
}

void PlayerBullet_Bomb::DrawSelf() {
  DrawFuseBomb(*this, 0xFF505040u);
}
