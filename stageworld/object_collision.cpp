// Collision of stage objects: the push-out from solid objects and map hit boxes, the landing bounce, the
// per-frame contact flags and the bullet hit test.
//
// The push-out compares this object's box with another's. The draw position still holds last frame's
// position while the interaction pass runs, so position y - draw y is this frame's vertical movement.
// Seams between adjacent solids are ignored by reading the occupancy grid around the other's cell; every
// such read goes through GridCellAt, so a neighbour beyond the grid edge reads as free.
#include <algorithm>
#include <cmath>

#include "engine/angles_random.h"
#include "stageworld/character_manager.h"
#include "stageworld/object_grid.h"

namespace {

// What the push-out needs of the other box.
struct SolidSurface {
  ObjectBox box;
  bool solid = false, oneWay = false, solid2 = false;
  int sideFlags[2] = {};
  CellPos cell{-1, -1};  // (-1, -1): no solid cell
  float verticalSpeed = 0.0f;
};

bool HasCell(const SolidSurface& s) {
  return !(s.cell.column == -1 && s.cell.row == -1);
}

// The grid cell at an offset from the surface's cell; 1 and 3 both mean taken.
int CellNear(const SolidSurface& s, int dColumn, int dRow) {
  return GridCellAt(s.cell.column + dColumn, s.cell.row + dRow);
}

bool TakenNear(const SolidSurface& s, int dColumn, int dRow) {
  const int v = CellNear(s, dColumn, dRow);
  return v == 1 || v == 3;
}

// Wider than the five pixels the test allows, so the column query holds whatever the rounding of a sum.
constexpr float kColumnMargin = 8.0f;

bool WithinFiveHorizontally(const ObjectBox& a, const ObjectBox& b) {
  return a.left <= b.right + 5.0f && b.left <= a.right + 5.0f;
}

bool TryLand(cEnemyObjectBase& o, const SolidSurface& s, float d) {
  const bool floor = s.solid || s.solid2 || (s.oneWay && !o.PassesOneWayFloors);
  if (!floor || d - s.verticalSpeed < 0.0f) return false;
  if (!(s.box.top >= o.HalfHeight + o.DrawPosition.y - d - 5.0f + s.verticalSpeed)) return false;
  if (HasCell(s) && TakenNear(s, 0, -1)) return false;
  o.Touching[0] = o.Touching[1] = 1;
  o.Position.y = s.box.top - o.HalfHeight;
  o.LandWithBounce();
  return true;
}

bool CeilingCellsFree(const SolidSurface& s) {
  if (!HasCell(s)) return true;
  if (s.box.bottom - s.box.top == 80.0f) return !TakenNear(s, 0, 2) && !TakenNear(s, 0, -2);
  return !TakenNear(s, 0, 1);
}

bool TryCeiling(cEnemyObjectBase& o, const SolidSurface& s) {
  if (!(s.solid || s.solid2)) return false;
  const auto within = [&s](float x) { return x >= s.box.left && x <= s.box.right; };
  if (!(within(o.Position.x) || within(o.DrawPosition.x))) return false;
  if (!(o.VerticalSpeed < 0.0f) || !CeilingCellsFree(s)) return false;
  o.Touching[0] = o.Touching[1] = 1;
  o.SnapToFloor(s.box.bottom + o.HalfHeight);
  return true;
}

void TrySideways(cEnemyObjectBase& o, const SolidSurface& s) {
  if (!(s.solid || s.solid2) || s.sideFlags[0] != 0 || s.sideFlags[1] != 0) return;
  const float top = o.DrawPosition.y - o.HalfHeight, bottom = o.DrawPosition.y + o.HalfHeight;
  const float t = s.box.top, b = s.box.bottom;
  const bool meets = (t > top && t < bottom) || (b >= top && b <= bottom) || (t <= top && b >= bottom);
  if (!meets) return;
  o.SideContact = 1;
  const float mid = (s.box.left + s.box.right) / 2.0f;
  if (o.DrawPosition.x < mid && (!HasCell(s) || !TakenNear(s, -1, 0))) {
    o.Touching[0] = o.Touching[1] = 1;
    if (o.BounceSideways) o.Speed = -o.Speed;
    o.BlockedRight = 1;
    o.Position.x = s.box.left - o.HalfWidth;
  } else if (o.DrawPosition.x > mid) {
    const bool wide = s.box.right - s.box.left == 80.0f;
    const bool free = !HasCell(s) || (wide ? CellNear(s, 2, 0) != 1 : !TakenNear(s, 1, 0));
    if (!free) return;
    o.Touching[0] = o.Touching[1] = 1;
    if (o.BounceSideways) o.Speed = -o.Speed;
    o.BlockedLeft = 1;
    o.Position.x = s.box.right + o.HalfWidth;
  }
}

void PushOut(cEnemyObjectBase& o, const SolidSurface& s) {
  o.Touching[0] = 0;
  const float d = o.Position.y - o.DrawPosition.y;
  const ObjectBox& b = s.box;
  const bool overlap = b.right > o.Box.left && b.left < o.Box.right && b.bottom > o.Box.top && b.top < o.Box.bottom;
  if (!overlap) return;
  if (!TryLand(o, s, d) && !TryCeiling(o, s)) TrySideways(o, s);
  o.UpdateBox();
}

SolidSurface SurfaceOf(const cEnemyObjectBase& other) {
  SolidSurface s;
  s.box = other.Box;
  s.solid = other.Solid != 0;
  s.oneWay = other.OneWay != 0;
  s.solid2 = other.Solid2 != 0;
  s.cell = other.SolidCell;
  s.verticalSpeed = other.VerticalSpeed;
  return s;
}

SolidSurface SurfaceOf(const cMapHitObjectBase& hit) {
  SolidSurface s;
  s.box = hit.Box;
  s.solid = hit.Solid != 0;
  s.oneWay = hit.OneWay != 0;
  s.solid2 = hit.SwitchSolid != 0;
  s.sideFlags[0] = hit.SideFlags[0];
  s.sideFlags[1] = hit.SideFlags[1];
  s.cell = hit.Cell;
  return s;
}

// What one other object does to o in the push-out walk; true when it called the push-out.
bool CollideWithOne(cEnemyObjectBase& o, const cEnemyObjectBase& other) {
  if (other.Serial == o.Serial) return false;
  bool called = false;
  if ((other.Solid || other.OneWay || other.Solid2) && WithinFiveHorizontally(o.Box, other.Box)) {
    PushOut(o, SurfaceOf(other));
    called = true;
  }
  // Robots are solid to every other object whatever their own collision bytes say.
  if (other.KindNumber < 5) {
    SolidSurface robot = SurfaceOf(other);
    robot.solid = true;
    robot.oneWay = robot.solid2 = false;
    PushOut(o, robot);
    called = true;
  }
  return called;
}

// The walk over the grid's objects near o's box, in list order, asking again after each object since a
// push moves o. A skipped object meets no box there, so its push-out call would only have cleared
// Touching[0]: cleared here when such a call would have come after the last one made.
void CollideWithObjectsNear(cEnemyObjectBase& o, const ObjectGrid& grid) {
  const auto& objects = cCharacterManagerObj.StageObjects;
  int lastCall = -1;
  for (int i = grid.NextNear(o.Box, -1); i >= 0; i = grid.NextNear(o.Box, i)) {
    if (CollideWithOne(o, *objects[size_t(i)])) lastCall = i;
  }
  const auto other = [&](int i) -> const cEnemyObjectBase& { return *objects[size_t(i)]; };
  const bool callFollows =
      grid.AnySolidToAllAfter(lastCall, [&](int i) { return other(i).Serial != o.Serial; }) ||
      grid.AnyInColumnsAfter(o.Box.left - kColumnMargin, o.Box.right + kColumnMargin, lastCall, [&](int i) {
        return other(i).Serial != o.Serial && WithinFiveHorizontally(o.Box, other(i).Box);
      });
  if (callFollows) o.Touching[0] = 0;
}

void CollideWithObjects(cEnemyObjectBase& o) {
  auto& objects = cCharacterManagerObj.StageObjects;
  if (const ObjectGrid* grid = PassGrid(); grid && grid->Covers(objects)) {
    CollideWithObjectsNear(o, *grid);
    return;
  }
  // By index: a push-out calls into the object (LandWithBounce, SnapToFloor), which may add objects.
  for (size_t i = 0; i < objects.size(); ++i) CollideWithOne(o, *objects[i]);
}

float DistanceToBox(float x, float y, float halfWidth, float halfHeight) {
  const float dx = std::max(std::fabs(x) - halfWidth, 0.0f);
  const float dy = std::max(std::fabs(y) - halfHeight, 0.0f);
  return std::sqrt(dx * dx + dy * dy);
}

bool BulletTouches(const cEnemyObjectBase& o, const EnemyBullet& bullet) {
  const float bx = bullet.DrawPosition.x, by = bullet.DrawPosition.y;
  const float rx = bx - o.DrawPosition.x, ry = by - o.DrawPosition.y;
  if (o.RotatedBoxCollision) {
    const int turn = -(o.Heading % 65536);  // reduced first: negating INT_MIN is undefined
    const float c = Cos16(turn), s = Sin16(turn);
    const float x = rx * c - ry * s, y = rx * s + ry * c;
    return DistanceToBox(x, y, o.HalfWidth, o.HalfHeight) <= bullet.Radius;
  }
  if (o.BoxCollision) {
    const float r = bullet.Radius;
    return bx + r > o.Box.left && bx - r < o.Box.right && by + r > o.Box.top && by - r < o.Box.bottom;
  }
  return std::sqrt(rx * rx + ry * ry) <= bullet.Radius + o.Radius;
}

}  // namespace

void cEnemyObjectBase::ClearContacts() {
  Touching[1] = 0;
  SideContact = Landed = Standing = 0;
  WallContacts[0] = WallContacts[1] = 0;
  if (StatusFlag && StatusCounter < 0) StatusCounter = 0;
  StatusFlag = 0;
}

void cEnemyObjectBase::CollideWithSolids() {
  if (HitPoints <= 0.0f && Killable) return;
  if (!IgnoresSolidObjects) CollideWithObjects(*this);
  auto& boxes = cCharacterManagerObj.HitBoxes;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const cMapHitObjectBase& hit = *boxes[i];
    if (!(hit.Solid || hit.SwitchSolid) || !WithinFiveHorizontally(Box, hit.Box)) continue;
    PushOut(*this, SurfaceOf(hit));
    UpdateBox();
  }
}

void cEnemyObjectBase::SnapToFloor(float y) {
  Standing = 1;
  VerticalSpeed = 0.0f;
  Position.y = y;
  Box.top = y - HalfHeight;
  Box.bottom = y + HalfHeight;
}

void cEnemyObjectBase::LandWithBounce() {
  Landed = 1;
  Bounced = 0;
  Box.top = Position.y - HalfHeight;
  Box.bottom = Position.y + HalfHeight;
  if (!(Restitution > 0.0f)) {
    VerticalSpeed = 0.0f;
    return;
  }
  if (WallContacts[0] || WallContacts[1]) {
    if (std::fabs(VerticalSpeed) <= 0.3f) VerticalSpeed = 0.0f;
    return;
  }
  VerticalSpeed = -Restitution * VerticalSpeed;
  if (std::fabs(VerticalSpeed) <= 0.6f) VerticalSpeed = 0.0f;
}

void cEnemyObjectBase::CheckBulletHits() {
  BulletHit = 0;
  auto& bullets = cCharacterManagerObj.BulletPool;
  // The pool holds one bullet beyond the ring, which is never handed out and never tested.
  const size_t count = std::min(bullets.size(), static_cast<size_t>(std::max(cCharacterManagerObj.BulletRingSize, 0)));
  for (size_t i = 0; i < count; ++i) {
    EnemyBullet& bullet = bullets[i];
    if (!bullet.Active || bullet.BulletDamage <= 0 || !BulletTouches(*this, bullet)) continue;
    LastHitDamage = bullet.BulletDamage;
    if (Killable) bullet.HitPoints -= 1.0f;
    BulletHit = 1;
    HitPoint = bullet.DrawPosition;
    KnockBackAngle = Atan2Float(DrawPosition.x - bullet.DrawPosition.x, DrawPosition.y - bullet.DrawPosition.y);
  }
}
