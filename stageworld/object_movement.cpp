// The movement layer of stage objects: movers along the heading or parameter A, gravity, and the queries
// about the player record. Angles are 16-bit turns; a float angle is truncated and wrapped into 0..65,535
// before it reaches the sine table. The collision side is in object_collision.cpp.
#include <algorithm>
#include <cmath>

#include "engine/angles_random.h"
#include "records/player.h"
#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/stage_loader.h"

namespace {

constexpr float kFarAway = 9999.0f;

void MoveAlong(cEnemyObjectBase& o, float angle, float distance) {
  const int a = TurnOf(angle);
  o.Position.x += Cos16(a) * distance;
  o.Position.y += Sin16(a) * distance;
}

float PlayerAimY() {
  return g_Player.PositionY + g_Player.VerticalAimOffset;
}

bool HasTargetPoint(int flag) {
  return flag == 0 && (g_Player.TargetX != 0.0f || g_Player.TargetY != 0.0f);
}

// The first active stage object of kind number 500, which the flag-0 aim prefers; no map id makes one.
const cEnemyObjectBase* AimTarget() {
  for (const auto& object : cCharacterManagerObj.StageObjects) {
    if (object->Active && object->KindNumber == 500) return object.get();
  }
  return nullptr;
}

// Gravity up to the terminal fall speed.
void Fall(cEnemyObjectBase& o) {
  if (o.VerticalSpeed < o.TerminalFallSpeed) o.VerticalSpeed += o.Gravity;
}

// One patrol step on `speed`: modes 0 and 1 accelerate left or right up to `maximum`, mode 2 waits
// `pauseFrames` frames (counted in the animation counter) and then heads the other way.
void PatrolStep(cEnemyObjectBase& o, float& speed, int& mode, float acceleration, float maximum, int pauseFrames) {
  if (mode == 0 || mode == 1) {
    speed += (mode == 0 ? -acceleration : acceleration) * 0.1f;
    if (std::fabs(speed) >= maximum) {
      speed = speed < 0.0f ? -maximum : maximum;
      o.Facing = mode;  // the direction to reverse after the pause
      mode = 2;
      o.AnimationCounter = 0;
    }
    return;
  }
  if (mode == 2 && ++o.AnimationCounter >= pauseFrames) {
    speed = 0.0f;
    mode = o.Facing == 0 ? 1 : 0;
  }
}

// The blocked test of the wall follower: a solid hit box or solid object overlapping the box.
bool Blocked(const cEnemyObjectBase& o) {
  const auto overlaps = [&o](const ObjectBox& b) {
    return b.right > o.Box.left && b.left < o.Box.right && b.bottom > o.Box.top && b.top < o.Box.bottom;
  };
  for (const auto& hit : cCharacterManagerObj.HitBoxes) {
    if (hit->Solid && overlaps(hit->Box)) return true;
  }
  for (const auto& other : cCharacterManagerObj.StageObjects) {
    if (other.get() != &o && other->Solid && overlaps(other->Box)) return true;
  }
  return false;
}

void StepInDirection(cEnemyObjectBase& o, int direction, float distance) {
  switch (direction) {
    case 0: case facing::kDown: o.Position.y += distance; break;
    case facing::kLeft: o.Position.x -= distance; break;
    case facing::kRight: o.Position.x += distance; break;
    case facing::kUp: o.Position.y -= distance; break;
    default: break;
  }
}

void BoxFromRadius(cEnemyObjectBase& o) {
  o.Box = {o.Position.y - o.Radius, o.Position.x - o.Radius, o.Position.x + o.Radius, o.Position.y + o.Radius};
}

}  // namespace

void cEnemyObjectBase::ActionStep() {
  if (HitPoints > 0.0f || !Killable) {
    if (!Dying) {
      CommonStep();
    } else if (HitPoints <= 1.0f) {
      FallAway();
      if (FrameTimer > 100000) FrameTimer = 0;
    } else {
      TakeDamage(1.0f);
      Dying = 0;
    }
  }
  if (HitPoints <= 0.0f && Killable) Defeat();
  if (!BoxCollision) UpdateBox();
}

void cEnemyObjectBase::MoveByAngle() {
  MoveAlong(*this, ParameterA, Speed);
  UpdateBox();
}

void cEnemyObjectBase::MoveByAngleWithArg(int) {
  MoveByAngle();
}

void cEnemyObjectBase::MoveByAngleKeepVy() {
  MoveAlong(*this, ParameterA, Speed);
  if (KeepVerticalSpeed) VerticalSpeed = Sin16(TurnOf(ParameterA)) * Speed;
  UpdateBox();
}

void cEnemyObjectBase::PatrolHorizontal(float acceleration) {
  PatrolStep(*this, Speed, KindInts[3], acceleration, static_cast<float>(KindInts[1]), KindInts[4]);
  if (Box.left < 0.0f) KindInts[3] = 1;
  if (Box.right > static_cast<float>(g_StageBoundX)) KindInts[3] = 0;
  MoveByAngle();
}

void cEnemyObjectBase::PatrolVertical(float acceleration) {
  PatrolStep(*this, VerticalSpeed, State, acceleration, static_cast<float>(KindInts[1]), KindInts[4]);
  Position.y += VerticalSpeed;
  UpdateBox();
}

void cEnemyObjectBase::MoveSlope() {
  Position.x += Speed;
  Position.y += std::fabs(Speed) * Sin16(Heading);
  UpdateBox();
}

void cEnemyObjectBase::MoveBounceInView() {
  MoveAlong(*this, ParameterA, Speed);
  int a = TurnOf(ParameterA);
  if (BounceInView) {
    const bool outY = Position.y < g_ViewBounds[2] || Position.y > g_ViewBounds[3];
    const bool outX = Position.x < g_ViewBounds[0] || Position.x > g_ViewBounds[1];
    if (outY) a = 65536 - a;          // reflect at the top and bottom edges
    if (outX) a = (32768 - a) & 0xFFFF;  // and at the left and right edges
  }
  ParameterA = static_cast<float>(a & 0xFFFF);
  UpdateBox();
}

void cEnemyObjectBase::MoveHoming(int step) {
  const int target = AngleToPlayer(1);
  int a = TruncatedTurn(ParameterA);
  if (target - a > 32768) a += 65536;
  if (a - target > 32768) a -= 65536;
  if (a < target) a = std::min(a + step, target);
  if (a > target) a = std::max(a - step, target);
  ParameterA = static_cast<float>(a);
  MoveByAngle();
}

void cEnemyObjectBase::MoveCurving(float step) {
  MoveAlong(*this, ParameterA, Speed);
  ParameterA = static_cast<float>(TruncatedTurn(ParameterA + step));
  UpdateBox();
}

void cEnemyObjectBase::MoveFallWithFriction() {
  if (VerticalSpeed > -0.2f) {
    if (std::fabs(Speed) <= 0.2f) {
      Speed = 0.0f;
    } else {
      Speed += Speed > 0.0f ? -0.2f : 0.2f;
    }
  }
  Fall(*this);
  Position.x += Speed;
  Position.y += VerticalSpeed;
  UpdateBox();
}

void cEnemyObjectBase::MoveFall() {
  Fall(*this);
  Position.y += VerticalSpeed;
  UpdateBox();
}

void cEnemyObjectBase::MoveInDirection() {
  // Parameter B holds the direction; the wall follower turns one way when blocked and the other way when
  // the wall it follows ends (probed one pixel toward the wall side).
  static constexpr int kTurnBlocked[10] = {6, 0, 6, 0, 2, 0, 8, 0, 4, 0};
  static constexpr int kTurnLost[10] = {4, 0, 4, 0, 8, 0, 2, 0, 6, 0};
  int direction = TruncateToInt(ParameterB);
  if (direction < 0 || direction > 9) direction = 0;
  StepInDirection(*this, direction, Speed);
  BoxFromRadius(*this);
  if (ParameterA == 0.0f) {
    if (Blocked(*this)) {
      direction = kTurnBlocked[direction];
    } else {
      const Vec2f kept = Position;
      StepInDirection(*this, kTurnLost[direction], 1.0f);
      BoxFromRadius(*this);
      if (!Blocked(*this)) direction = kTurnLost[direction];
      Position = kept;
      BoxFromRadius(*this);
    }
  }
  ParameterB = static_cast<float>(direction);
  Position.x = std::clamp(Position.x, HalfWidth, std::max(HalfWidth, 1800.0f - HalfWidth));
  UpdateBox();
}

// The scroll globals belong to the path-point chain, which nothing in this game builds; the mover keeps
// the object where it is.
void cEnemyObjectBase::MoveWithScroll() {
  UpdateBox();
}

void cEnemyObjectBase::MoveTowardPoint(float x, float y, float speed) {
  const float dx = x + g_CameraX - Position.x, dy = y + g_CameraY - Position.y;
  Heading = Atan2Float(dx, dy);
  const float sx = Cos16(Heading) * speed, sy = Sin16(Heading) * speed;
  if (std::fabs(sx) < std::fabs(dx)) Position.x += sx; else Position.x += dx;
  if (std::fabs(sy) < std::fabs(dy)) Position.y += sy; else Position.y += dy;
  Speed = sx;
  VerticalSpeed = sy;
  UpdateBox();
}

bool cEnemyObjectBase::IsAtLedge() {
  const float x = Speed > 0.0f ? Box.right : Box.left;
  const float y = Box.bottom;
  for (const auto& hit : cCharacterManagerObj.HitBoxes) {
    if (hit->Solid && x >= hit->Box.left && x <= hit->Box.right && y >= hit->Box.top && y <= hit->Box.bottom) {
      return false;
    }
  }
  for (const auto& other : cCharacterManagerObj.StageObjects) {
    if (other.get() == this || !(other->Solid || other->OneWay || other->LedgeSupport)) continue;
    const ObjectBox& b = other->Box;
    if (x >= b.left && x <= b.right && y >= b.top - 2.0f && y <= b.top + 2.0f) return false;
  }
  return true;
}

float cEnemyObjectBase::DistanceToPlayer(int flag) {
  if (g_Player.DistanceOff == 1) return kFarAway;
  const float tx = HasTargetPoint(flag) ? g_Player.TargetX : g_Player.PositionX;
  const float ty = HasTargetPoint(flag) ? g_Player.TargetY : PlayerAimY();
  return std::hypot(tx - DrawPosition.x, ty - DrawPosition.y);
}

float cEnemyObjectBase::HorizontalDistanceToPlayer(int flag) {
  if (g_Player.DistanceOff == 1) return kFarAway;
  return std::fabs((HasTargetPoint(flag) ? g_Player.TargetX : g_Player.PositionX) - DrawPosition.x);
}

float cEnemyObjectBase::VerticalDistanceToPlayer(int flag) {
  if (g_Player.DistanceOff == 1) return kFarAway;
  return std::fabs((HasTargetPoint(flag) ? g_Player.TargetY : PlayerAimY()) - DrawPosition.y);
}

bool cEnemyObjectBase::IsRightOfPlayer(int) {
  return Position.x > g_Player.PositionX;
}

int cEnemyObjectBase::AngleToPlayer(int flag) {
  if (flag == 0) {
    if (const cEnemyObjectBase* target = AimTarget()) {
      return Atan2Float(target->Position.x - DrawPosition.x, target->Position.y - DrawPosition.y);
    }
  }
  return Atan2Float(g_Player.PositionX - DrawPosition.x, PlayerAimY() - DrawPosition.y);
}

void cEnemyObjectBase::EmitStatusEffect() {
  if (StatusCounter < 20 || FrameTimer % 8 != 0) return;
  cCharacterManagerObj.CreateEffect(DrawPosition.x, DrawPosition.y, kEffect118ObjectBubble, 0.0f, 0, 0, 255, 0, 1.0f, 0.0f, 0);
}
