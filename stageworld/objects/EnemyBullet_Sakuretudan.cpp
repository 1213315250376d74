// The exploding shot: bursts into fragments after its fuse or at a wall.
#include "stageworld/objects/EnemyBullet_Sakuretudan.h"

#include <algorithm>

#include "engine/argb.h"
#include "engine/image_slots.h"
#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/kind_support.h"
#include "stageworld/objects/fuse_bomb.h"

namespace {

// The shell's fuse values for the shared fuse-bomb helpers; kProfile.radiusMax sets the size the
// blast grows to.
constexpr FuseBombProfile kProfile{199, 0.03f, true, 5.0f, 40.0f, 1};
constexpr int kDefaultFragments = 6;
constexpr float kFragmentSpeed = 5.0f;
constexpr int kSpinStep = -1200;

}  // namespace

void EnemyBullet_Sakuretudan::Update() {
  // Contact on either wall side counts, and BurnFuse is then told the shell is at a wall.
  const bool atWall = WallContacts[0] > 0 || WallContacts[1] > 0;
  if (BurnFuse(*this, kProfile, atWall)) {
    LastHitDamage = 9;
    Killable = 1;
    GrowBlast(*this, kProfile, kProfile.radiusMax);
    // Burst runs only on an exploding frame whose timer reads 0, so the fragments are spawned once
    // while the blast keeps growing.
    if (FrameTimer == 0) Burst();
  }
  MoveByAngleKeepVy();
}

void EnemyBullet_Sakuretudan::Burst() {
  for (int i = 0; i < 6; ++i) {
    BombPuff(*this, i);
    BombSmoke(*this);
  }
  int count = TruncateToInt(ParameterB);
  // Parameter B is truncated, so 3.7 gives 3 fragments, and 0 gives the default of 6.
  if (count == 0) count = kDefaultFragments;
  // More fragments than the bullet ring holds would only overwrite each other.
  count = std::min(count, cCharacterManagerObj.BulletRingSize);
  // A negative parameter B, or a bullet ring of size 0, spawns no fragments.
  if (count <= 0) return;
  // A full turn is 65536 units: 6 fragments give spacing 10922 and headings 0, 10922 and so on up
  // to 54610, and 4 fragments give 0, 16384, 32768 and 49152.
  const int spacing = 65536 / count;
  for (int i = 0; i < count; ++i) {
    cCharacterManagerObj.SpawnEnemyBullet(DrawPosition.x, DrawPosition.y + 4.0f, 0, 0, kFragmentSpeed,
                                          static_cast<float>(spacing * i), 0, 0, 0, 0, 0);
  }
}

void EnemyBullet_Sakuretudan::DrawSelf() {
  DrawAngle = AdvanceAngle(DrawAngle, kSpinStep);
  const float x = DrawPosition.x - 38.0f - g_CameraX, y = DrawPosition.y - 38.0f - g_CameraY;
  const uint32_t color = WithAlpha(ShellAlpha, 0xFFFFFFu);
  // The 52 px source square is drawn at 76 px, and the 38 px offsets centre it on the draw
  // position.
  DrawImageEx(kEnemyBulletSet, {124, 129, 52, 52}, {x, y, 76, 76}, 39762, DrawAngle, 0.5f, 0.5f, color, 0);
}
