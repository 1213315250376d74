// The karakuri robot's piece pass: what the gears, touch-brake blocks, onigiri, Ottilie, spiked balls,
// bombs, warp points, belts and bound floors do to a running robot, tested in that order per object.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/sound_player.h"
#include "records/portrait_decoration.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/kind_support.h"
#include "stageworld/object_grid.h"
#include "stageworld/objects/NormalKarakuriRobo.h"
#include "stageworld/objects/Onigiri.h"
#include "stageworld/stage_sounds.h"
#include "stageworld/undo_history.h"

namespace {

constexpr int kRobotKind = 1, kOnigiriKind = 6, kOttilieKind = 7, kTouchBrakeKind = 23, kBeltKind = 24;
constexpr int kWarpKind = 41, kGearKind = 43, kBoundFloorKind = 44, kSpikedBallKind = 45, kBombKind = 46;
constexpr float kBoardEdgeX = 1060.0f;
// Distances (pixels) at which a piece acts: centred pieces within a walking step, loose things closer
// than half a cell.
constexpr float kCentred = 4.0f, kNear = 30.0f;
constexpr int kBrakeInset = 8;  // a touch-brake block acts once the boxes overlap this deep

bool Within(const cEnemyObjectBase& a, const cEnemyObjectBase& b, float distance) {
  const float dx = a.DrawPosition.x - b.DrawPosition.x, dy = a.DrawPosition.y - b.DrawPosition.y;
  return dx * dx + dy * dy <= distance * distance;
}

bool InWorkingOrder(const cEnemyObjectBase& piece) {
  return piece.RunState <= run_state::kRunning && piece.FragileState <= fragile_state::kFragile;
}

void Effect(const Vec2f& at, int kind, float speed, int angle, int alpha = 255, int alphaStep = 0,
            int parameter = 0) {
  cCharacterManagerObj.CreateEffect(at.x, at.y, kind, speed, angle, 0, alpha, alphaStep, 1.0f, 0.0f, parameter);
}

void SetPortrait(int expression) {
  g_PortraitExpression = expression;
  g_PortraitExpressionTimer = 0;
}

struct RobotCount {
  bool running = false, idle = false;
};
RobotCount CountRobots() {
  RobotCount count;
  for (const auto& object : cCharacterManagerObj.StageObjects) {
    if (object->KindNumber != kRobotKind) continue;
    if (object->RunState == run_state::kRunning) count.running = true;
    if (object->RunState == run_state::kIdle) count.idle = true;
  }
  return count;
}

// Sets the state of every onigiri this robot carries; returns how many there were. Delivered ones start
// their hop from frame 0.
int HandOverCarried(int serial, int state) {
  int n = 0;
  for (const auto& object : cCharacterManagerObj.StageObjects) {
    cEnemyObjectBase& o = *object;
    if (o.KindNumber != kOnigiriKind || o.State != onigiri_state::kCarried || o.KindFloats[0] != float(serial))
      continue;
    o.State = state;
    if (state == onigiri_state::kDelivered) o.FrameTimer = 0;
    ++n;
  }
  return n;
}

}  // namespace

void NormalKarakuriRobo::PiecePass() {
  if (RunState != run_state::kRunning) return;
  auto& objects = cCharacterManagerObj.StageObjects;
  // Every meeting asks first for a running robot, so the walk ends when the robot stops. By index: a
  // delivery or a destruction may change this robot but never the list.
  if (const std::vector<int>* near = ObjectsNear(PassArea())) {
    for (size_t k = 0; k < near->size() && RunState == run_state::kRunning; ++k) Meet(*objects[size_t((*near)[k])]);
    return;
  }
  for (size_t i = 0; i < objects.size() && RunState == run_state::kRunning; ++i) Meet(*objects[i]);
}

// Where the pass can meet anything: around the draw position and the box, widened by the nearest reach
// (kNear), a belt's and a warp point's pull of kCentred each (a pass takes at most one of each, and the
// box follows the pull), and the half size the box is rebuilt with after a pull.
ObjectBox NormalKarakuriRobo::PassArea() const {
  constexpr float kEverywhere = std::numeric_limits<float>::infinity();
  const auto size = [](float v) { return std::isnan(v) ? 0.0f : std::fabs(v); };
  const float margin = kNear + 2 * kCentred + 16.0f + std::max(size(HalfWidth), size(HalfHeight));
  if (std::isinf(margin)) return {-kEverywhere, -kEverywhere, kEverywhere, kEverywhere};
  // A NaN coordinate meets nothing, so only the others count; with none, the area names no cell.
  float left = kEverywhere, right = -kEverywhere, top = kEverywhere, bottom = -kEverywhere;
  for (float x : {DrawPosition.x, Box.left, Box.right}) {
    if (std::isnan(x)) continue;
    left = std::min(left, x);
    right = std::max(right, x);
  }
  for (float y : {DrawPosition.y, Box.top, Box.bottom}) {
    if (std::isnan(y)) continue;
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  if (left > right || top > bottom) {
    const float none = std::numeric_limits<float>::quiet_NaN();
    return {none, none, none, none};
  }
  return {top - margin, left - margin, right + margin, bottom + margin};
}

bool RobotMeetsKind(int kind) {
  switch (kind) {
    case kGearKind: case kTouchBrakeKind: case kOnigiriKind: case kOttilieKind: case kSpikedBallKind:
    case kBombKind: case kWarpKind: case kBeltKind: case kBoundFloorKind:
      return true;
    default:
      return false;
  }
}

void NormalKarakuriRobo::Meet(cEnemyObjectBase& other) {
  if (other.Serial == Serial) return;
  switch (other.KindNumber) {
    case kGearKind: MeetGear(other); break;
    case kTouchBrakeKind: MeetTouchBrake(other); break;
    case kOnigiriKind: MeetOnigiri(other); break;
    case kOttilieKind: MeetOttilie(other); break;
    case kSpikedBallKind:
    case kBombKind: MeetHazard(other); break;
    case kWarpKind: MeetWarp(other); break;
    case kBeltKind: MeetBelt(other); break;
    case kBoundFloorKind: MeetBoundFloor(other); break;
    default: break;
  }
}

// Turns the robot to the gear's direction; a gear pointing its own way is passed but still used.
void NormalKarakuriRobo::MeetGear(cEnemyObjectBase& gear) {
  if (RunState != run_state::kRunning || !InWorkingOrder(gear) || !Within(*this, gear, kCentred) || FrameTimer < 12)
    return;
  if (gear.State != State) {
    Position = gear.DrawPosition;
    PlaySe(g_SeDirectChange);
    using namespace facing;
    const bool clockwiseBack = (State == kDown && gear.State == kRight) || (State == kLeft && gear.State == kDown) ||
                               (State == kRight && gear.State == kUp) || (State == kUp && gear.State == kLeft);
    KindInts[1] = clockwiseBack ? 2 : 1;
    gear.KindInts[1] = KindInts[1];
  }
  State = gear.State;
  gear.Shatter();
}

void NormalKarakuriRobo::MeetTouchBrake(cEnemyObjectBase& block) {
  if (RunState != run_state::kRunning || !InWorkingOrder(block)) return;
  const ObjectBox& b = block.Box;
  const bool deep = Box.left + kBrakeInset < b.right && Box.right - kBrakeInset > b.left &&
                    Box.top + kBrakeInset < b.bottom && Box.bottom - kBrakeInset > b.top;
  if (!deep) return;
  Position = DrawPosition;
  PlaySe(g_SeCrystalBreak);
  Reverse();
  block.RunState = run_state::kUsedUp;
  SetBoardCellUnder(block.DrawPosition, 0);
  for (int i = 0; i < 15; ++i) Effect(block.DrawPosition, kEffect15SlowingSpark, 10.0f, 4369 * i);
}

void NormalKarakuriRobo::MeetOnigiri(cEnemyObjectBase& onigiri) {
  if (RunState != run_state::kRunning || onigiri.State != onigiri_state::kOnBoard || !Within(*this, onigiri, kNear))
    return;
  for (int i = 0; i < 12; ++i) {
    Effect(onigiri.DrawPosition, kEffect57SheetParticle, 10.0f, 5461 * i, 200, -4, 30);
    Effect(onigiri.DrawPosition, kEffect57SheetParticle, 13.0f, 5461 * i + 3640, 200, -4, 30);
  }
  PlaySe(g_SeHpRecover);
  ++CarriedCount;
  onigiri.State = onigiri_state::kCarried;
  onigiri.KindFloats[0] = static_cast<float>(Serial);
  SetBoardCellUnder(onigiri.DrawPosition, 0);
}

void NormalKarakuriRobo::MeetOttilie(cEnemyObjectBase& ottilie) {
  if (RunState != run_state::kRunning || !Within(*this, ottilie, kNear)) return;
  PlaySe(g_SeSecretMoon);
  RunState = run_state::kDelivered;
  Effect(DrawPosition, kEffect10StarBurst, 0.0f, 0);
  g_OnigiriRemaining -= CarriedCount;
  ottilie.State = 1;
  ottilie.AnimationCounter = 0;
  HandOverCarried(Serial, onigiri_state::kDelivered);
  if (g_OnigiriRemaining <= 0) {
    g_StagePlaySubState = kStageClear;
    ottilie.State = 2;
    return;
  }
  const RobotCount robots = CountRobots();
  if (robots.running) {
    g_StagePlayState.RunFinished = 0;
  } else if (robots.idle) {
    g_StagePlaySubState = kStageEdit;
    g_StagePlayState.RunFinished = 0;
  } else {
    g_StagePlayState.RunFinished = 1;
  }
}

// A spiked ball always, and a bomb only when this contact sets it off, destroys the robot and what it
// carries. The destroyed state replaces the undo step the start button recorded, so one undo gives back
// the arrangement before the run.
void NormalKarakuriRobo::MeetHazard(cEnemyObjectBase& hazard) {
  if (RunState != run_state::kRunning || !InWorkingOrder(hazard) || !Within(*this, hazard, kNear)) return;
  bool destroys = hazard.KindNumber == kSpikedBallKind;
  if (hazard.KindNumber == kBombKind && hazard.RunState == run_state::kIdle) {
    hazard.RunState = run_state::kUsedUp;
    PlaySe(g_SeBomb);
    destroys = true;
  }
  if (!destroys) return;
  SetPortrait(3);
  RunState = run_state::kDestroyed;
  AnimationCounter = 0;
  FrameTimer = 0;
  const int lost = HandOverCarried(Serial, onigiri_state::kBurnt);
  const RobotCount robots = CountRobots();
  if (!robots.running) {
    if (robots.idle) {
      g_StagePlaySubState = kStageEdit;
    } else {
      SetPortrait(4);
      g_StagePlayState.RunFinished = 1;
    }
  }
  if (lost > 0) {
    SetPortrait(4);
    g_StagePlayState.RunFinished = 1;
    g_StagePlaySubState = kStageRunning;
  }
  if (g_UndoStepCounter > 0) --g_UndoStepCounter;
  RecordUndoStep();
}

// The robot fades out on the entered warp point and comes back on the last other warp point in list
// order, or where it entered when there is none.
void NormalKarakuriRobo::MeetWarp(cEnemyObjectBase& warp) {
  if (RunState != run_state::kRunning || !InWorkingOrder(warp) || KindInts[2] < 0 || KindInts[1] != 0 ||
      !Within(*this, warp, kCentred))
    return;
  WarpDestination = warp.DrawPosition;
  SetPosition(warp.DrawPosition.x, warp.DrawPosition.y);
  warp.FrameTimer = 0;
  PlaySe(g_SeGravityChange);
  KindInts[1] = 5;
  warp.Shatter();
  for (const auto& object : cCharacterManagerObj.StageObjects) {
    cEnemyObjectBase& exit = *object;
    if (exit.KindNumber != kWarpKind || exit.RunState > run_state::kRunning || !(exit.DrawPosition.x < kBoardEdgeX))
      continue;
    if (exit.DrawPosition.x == DrawPosition.x && exit.DrawPosition.y == DrawPosition.y) continue;
    WarpDestination = exit.DrawPosition;
    exit.FrameTimer = 0;
    warp.Shatter();
  }
}

void NormalKarakuriRobo::MeetBelt(cEnemyObjectBase& belt) {
  if (RunState != run_state::kRunning || !InWorkingOrder(belt) || PushCounter > 0 || !Within(*this, belt, kCentred))
    return;
  PlaySe(g_SeAquaDash);
  SetPosition(belt.DrawPosition.x, belt.DrawPosition.y);
  PushCounter = 10;
  // A belt with no direction leaves the push as it was.
  const int d = belt.State;
  if (d == facing::kDown || d == facing::kLeft || d == facing::kRight || d == facing::kUp) PushDirection = d;
  belt.Shatter();
}

void NormalKarakuriRobo::MeetBoundFloor(cEnemyObjectBase& floor) {
  if (RunState != run_state::kRunning || !InWorkingOrder(floor) || !Within(*this, floor, kCentred)) return;
  PlaySe(g_SeSpring);
  JumpCountdown = 40;
  JumpVelocity = -8.0f;
  floor.Shatter();
  floor.KindInts[1] = 1;
  floor.KindInts[2] = 3000;
  floor.AnimationCounter = 0;
}
