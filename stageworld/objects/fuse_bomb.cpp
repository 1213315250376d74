// The fuse and explosion the three placed bombs share.
#include "stageworld/objects/fuse_bomb.h"

#include <algorithm>
#include <cmath>

#include "engine/angles_random.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/sound_player.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/kind_support.h"
#include "stageworld/stage_sounds.h"

namespace {

// BombBurst adds 6 to this shared timer when it plays the sound, and skips the sound while the
// timer is above 0, so bombs bursting close together share one sound.
constexpr int kBombCooldown = 43;  // the g_CooldownTimers entry of the bomb sound
constexpr uint16_t kFusePriority = 38767;

// Every bomb effect uses the same trailing arguments, so callers pass only the place, the kind,
// the speed and the angle.
void SpawnEffect(float x, float y, int kind, float speed, int angle) {
  cCharacterManagerObj.CreateEffect(x, y, kind, speed, angle, 0, 255, 0, 1.0f, 0.0f, 0);
}

// The halved random value modulo 21 lies in 0..20, so the offset lies in -10..10. For example, a
// halved value of 45 gives 45 % 21 = 3, which is an offset of -7.
float SmokeOffset() {
  return static_cast<float>(static_cast<int>((RandomU32() >> 1) % 21) - 10);
}

// Moves the speed toward zero by `step` and snaps to 0 inside ±0.1. A step larger than the speed
// can cross zero: 0.15 with step 0.2 becomes -0.05, and the next call snaps it to 0.
void DecaySpeed(float& speed, float step) {
  if (speed > 0.1f) {
    speed -= step;
  } else if (speed < -0.1f) {
    speed += step;
  } else {
    speed = 0.0f;
  }
}

}  // namespace

bool BurnFuse(cEnemyObjectBase& bomb, const FuseBombProfile& profile, bool setOffNow) {
  // The decay runs on every call, so an exploding bomb keeps slowing down too.
  DecaySpeed(bomb.Speed, profile.speedDecay);
  // After the explosion has started, only the running state counts as exploding; any later run
  // state returns false.
  if (bomb.RunState != run_state::kIdle) return bomb.RunState == run_state::kRunning;
  if (bomb.FrameTimer == 1 && profile.setsVerticalSpeed) bomb.VerticalSpeed = bomb.ParameterA;
  // A shot-down bomb is checked before the fuse end, so it is removed even on the frame its fuse
  // would have run out.
  if (bomb.LastHitDamage == 5 || bomb.LastHitDamage == 6) {
    bomb.RemovalFlag = 1;  // shot down: gone without exploding
    return false;
  }
  // The test is inclusive: with lastFuseFrame 120, frame 120 still burns and frame 121 starts the
  // explosion. `setOffNow` starts it at once.
  if (bomb.FrameTimer <= profile.lastFuseFrame && !setOffNow) return false;
  bomb.RunState = run_state::kRunning;
  // The timer restarts so that GrowBlast's lastExplodingFrame counts from the start of the
  // explosion, not from the fuse.
  bomb.FrameTimer = 0;
  bomb.AnimationCounter = 0;
  bomb.SpriteCell = 0;
  return true;
}

void GrowBlast(cEnemyObjectBase& bomb, const FuseBombProfile& profile, float radiusMax) {
  // The radius is capped at `radiusMax`. For example, radius 30 with step 8 and cap 36 gives 36.
  bomb.Radius = std::min(bomb.Radius + profile.radiusStep, radiusMax);
  // The test is `>=`, so the flag is set on that frame and on any later one.
  if (bomb.FrameTimer >= profile.lastExplodingFrame) bomb.RemovalFlag = 1;
}

void BombBurst(const cEnemyObjectBase& bomb) {
  int& cooldown = g_CooldownTimers[kBombCooldown];
  if (cooldown <= 0) {
    PlaySe(g_SeBomb);
    cooldown += 6;
  }
  for (int i = 0; i < 6; ++i) BombPuff(bomb, i);
}

// 10922 is about a sixth of the 65,536-unit turn, so i = 0..5 spreads six puffs evenly at 20
// pixels from the draw position.
void BombPuff(const cEnemyObjectBase& bomb, int i) {
  const int angle = 10922 * i;
  SpawnEffect(bomb.DrawPosition.x + Cos16(angle) * 20.0f, bomb.DrawPosition.y + Sin16(angle) * 20.0f, kEffect56Smoke, 0.0f,
              RandomAngle());
}

void BombSmoke(const cEnemyObjectBase& bomb) {
  const float x1 = bomb.DrawPosition.x + SmokeOffset(), y1 = bomb.DrawPosition.y + SmokeOffset();
  SpawnEffect(x1, y1, kEffect56Smoke, 0.0f, RandomAngle());
  // The second effect draws fresh offsets of its own, so the two effects rarely land on the same
  // spot.
  const float x2 = bomb.DrawPosition.x + SmokeOffset(), y2 = bomb.DrawPosition.y + SmokeOffset();
  SpawnEffect(x2, y2, kEffect57SheetParticle, 14.0f, RandomAngle());
}

void DrawFuseBomb(cEnemyObjectBase& bomb, uint32_t color) {
  if (bomb.RunState != run_state::kIdle) return;
  // The draw call itself advances the animation. Past counter 40, a call made on a multiple of 5
  // moves to the next cell.
  if (bomb.AnimationCounter > 40 && bomb.AnimationCounter % 5 == 0) ++bomb.SpriteCell;
  // Stepping past cell 9 drops back to 8, so the cells go 8, 9, 8, 9 …
  if (bomb.SpriteCell > 9) bomb.SpriteCell = 8;  // the last two cells flicker until it explodes
  int width = 0, height = 0;
  GetImageCellSize(kFuseBombSheetSet, &width, &height, bomb.SpriteCell);
  // The subtraction of the camera gives screen coordinates. Lifting by the cell height less 20
  // keeps the bottom of each cell 20 pixels below the draw position, whatever the cell's height.
  DrawCellEx(kFuseBombSheetSet, bomb.SpriteCell, bomb.DrawPosition.x - 12.0f - g_CameraX,
             bomb.DrawPosition.y - static_cast<float>(height) + 20.0f - g_CameraY, kFusePriority, bomb.DrawAngle, 0,
             0.5f, 0.5f, 1.2f, 1.2f, color, 0, false, 0.0f, 0.0f, 1.0f, 1.0f);
}

bool WithinBlast(const cEnemyObjectBase& bomb, const cEnemyObjectBase& other) {
  const float dx = other.DrawPosition.x - bomb.DrawPosition.x, dy = other.DrawPosition.y - bomb.DrawPosition.y;
  // Both radii count. With the other object's radius at 0, the reach is the blast radius alone,
  // and a distance exactly equal to the reach is inside.
  return std::sqrt(dx * dx + dy * dy) <= other.Radius + bomb.Radius;
}
