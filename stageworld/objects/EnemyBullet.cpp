// The pooled enemy bullet: flies along its heading and hits solid objects. The only bullets the game
// spawns are the exploding shot's fragments (run state 1, facing 40).
#include "stageworld/objects/EnemyBullet.h"

#include <cmath>

#include "engine/angles_random.h"
#include "engine/argb.h"
#include "engine/image_slots.h"
#include "stageworld/character_manager.h"
#include "stageworld/kind_support.h"
#include "stageworld/object_grid.h"

namespace {

constexpr float kWallFreeDistance = 62.0f;  // flown before walls count, beyond the radius
constexpr int kLifeFrames = 1200;
constexpr int kFragmentDesign = 40;
constexpr uint16_t kPriority = 39762;

uint32_t R() {
  return RandomU32() >> 1;
}

void SpawnEffect(float x, float y, int kind, float speed, int angle) {
  cCharacterManagerObj.CreateEffect(x, y, kind, speed, angle, 0, 255, 0, 1.0f, 0.0f, 0);
}

void EndBullet(EnemyBullet& bullet) {
  bullet.TravelledDistance = 0.0f;
  bullet.RunState = 0;
  bullet.Facing = 0;
  bullet.Active = 0;
}

// The circle's bounding square (draw position +- radius) against a box; edges that meet do not overlap.
bool Overlaps(const EnemyBullet& b, const ObjectBox& box) {
  const Vec2f& c = b.DrawPosition;
  return c.x - b.Radius < box.right && c.x + b.Radius > box.left && c.y - b.Radius < box.bottom &&
         c.y + b.Radius > box.top;
}

// Sub-kind 0 is a full block; 1, 3, 7 and 9 are slopes, solid on one side of their diagonal (numpad
// corners: 1 bottom-left, 3 bottom-right, 7 top-left, 9 top-right).
bool OnSolidSide(const cMapHitObjectBase& hit, const Vec2f& p) {
  const ObjectBox& b = hit.Box;
  switch (hit.SubKind) {
    case 0: return true;
    case 1: return p.y - b.top > p.x - b.left;
    case 3: return p.y - b.top > b.right - p.x;
    case 7: return b.bottom - p.y > p.x - b.left;
    case 9: return b.bottom - p.y > b.right - p.x;
    default: return false;
  }
}

}  // namespace

void EnemyBullet::Update() {
  ++FrameTimer;
  MoveInDirection();
}

void EnemyBullet::MoveInDirection() {
  const float dx = Cos16(Heading) * Speed, dy = Sin16(Heading) * Speed;
  Position.x += dx;
  Position.y += dy;
  TravelledDistance += std::fabs(dx) + std::fabs(dy);
}

void EnemyBullet::Interact() {
  if (TravelledDistance >= Radius + kWallFreeDistance && HitsSolidObjects) {
    CollideWithSolids();
    if (!Active) return;
  }
  if (FrameTimer % 3 == 0) {
    const float x = DrawPosition.x + 9.0f + static_cast<float>(static_cast<int>(R() % 41) - 20);
    const float y = DrawPosition.y + 6.0f + static_cast<float>(static_cast<int>(R() % 41) - 20);
    SpawnEffect(x, y, kEffect58TumblingChip, 3.0f, Heading + 31768 + static_cast<int>(R() % 2001));
  }
  if (FrameTimer >= kLifeFrames) {
    EndBullet(*this);
    return;
  }
  if (g_SlowMotionCounter > 0) {
    Position.x += (DrawPosition.x - Position.x) * 0.5f;
    Position.y += (DrawPosition.y - Position.y) * 0.5f;
  }
  DrawPosition = Position;
}

void EnemyBullet::CollideWithSolids() {
  bool hit = false;
  const auto& objects = cCharacterManagerObj.StageObjects;
  // Every solid object met takes the same damage, so the order they are met in does not matter.
  const auto meet = [this, &hit](cEnemyObjectBase& other) {
    if (!other.Solid || !Overlaps(*this, other.Box)) return;
    other.LastHitDamage = BulletDamage;
    hit = true;
  };
  if (const ObjectGrid* grid = PassGrid(); grid && grid->Covers(objects)) {
    const Vec2f& c = DrawPosition;
    grid->ForEachNear({c.y - Radius, c.x - Radius, c.x + Radius, c.y + Radius},
                      [&](int i) { meet(*objects[size_t(i)]); });
  } else {
    for (size_t i = 0; i < objects.size(); ++i) meet(*objects[i]);
  }
  const auto& boxes = cCharacterManagerObj.HitBoxes;
  for (size_t i = 0; i < boxes.size() && !hit; ++i) {
    const cMapHitObjectBase& box = *boxes[i];
    hit = box.Active && Overlaps(*this, box.Box) && OnSolidSide(box, DrawPosition);
  }
  if (!hit) return;
  for (int i = 0; i < 5; ++i) {
    SpawnEffect(DrawPosition.x + Radius, DrawPosition.y + Radius + 2.0f, kEffect21LongTrail, 6.0f, RandomAngle());
  }
  EndBullet(*this);
}

void EnemyBullet::DrawSelf() {
  if (Facing != kFragmentDesign) return;
  BulletDamage = 4;
  const float x = DrawPosition.x - g_CameraX, y = DrawPosition.y - g_CameraY;
  DrawImageEx(kAddEffectSet, {550, 190, 100, 100}, {x - 50.0f, y - 50.0f, 100, 100}, kPriority, Heading, 0.5f, 0.5f,
              0xFFFF6450u, 0);
  if (AnimationCounter >= 11) AnimationCounter = 0;
  const float sourceX = static_cast<float>(457 + 78 * (AnimationCounter / 4));
  const uint32_t color = WithAlpha(BulletAlpha, 0xFFFFFFu);
  DrawImageEx(kEnemyBulletSet, {sourceX, 216, 78, 52}, {x - 39.0f, y - 26.0f, 78, 52}, kPriority, Heading, 0.5f, 0.5f,
              color, 0);
  Radius = 20.0f;
}
