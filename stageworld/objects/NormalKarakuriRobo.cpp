// The karakuri robot: walks the board once started, reacts to the pieces, carries onigiri to Ottilie.
// This file holds the per-frame update, the walk, turns and warps, the trail and the edge and wall turn;
// the piece pass and the draw have files of their own.
#include "stageworld/objects/NormalKarakuriRobo.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/sound_player.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/object_grid.h"
#include "stageworld/objects/Onigiri.h"
#include "stageworld/stage_sounds.h"

namespace {

constexpr int kRobotBaseKind = 8;
constexpr int kOnigiriKind = 6;
constexpr int kTurnStep = 1200;    // facing-angle units a frame while turning
constexpr int kFullTurn = 65536;
constexpr int kTrailSpacing = 8;   // trail records between carried onigiri
constexpr int kWarpFadeStep = 20;  // robot alpha a frame while fading into or out of a warp
constexpr float kBoardWidth = 960.0f, kBoardHeight = 720.0f;

// Turn modes (kind integer 2).
constexpr int kWalking = 0, kTurningUp = 1, kTurningDown = 2, kWarpOut = 5, kWarpIn = 6;

bool IsMovable(float attribute) { return attribute == 2.0f || attribute == 3.0f; }
bool IsRotatable(float attribute) { return attribute == 1.0f || attribute == 3.0f; }

// The facing angle snaps to its direction's angle once it comes within one turn step of it.
bool SnapFacing(int direction, int& angle) {
  const auto near = [&](int target) { return angle >= target - kTurnStep && angle <= target + kTurnStep; };
  int target = -1;
  switch (direction) {
    case facing::kDown: target = near(16384) ? 16384 : -1; break;
    case facing::kLeft: target = near(32768) ? 32768 : -1; break;
    case facing::kRight: target = (near(0) || near(kFullTurn)) ? 0 : -1; break;
    case facing::kUp: target = near(49152) ? 49152 : -1; break;
    default: break;
  }
  if (target < 0) return false;
  angle = target;
  return true;
}

void Step(Vec2f& position, int direction, float pixels) {
  switch (direction) {
    case facing::kDown: position.y += pixels; break;
    case facing::kLeft: position.x -= pixels; break;
    case facing::kRight: position.x += pixels; break;
    case facing::kUp: position.y -= pixels; break;
    default: break;
  }
}

}  // namespace

int RobotFacingOf(int direction) {
  switch (direction) {
    case facing::kDown: return 16384;
    case facing::kLeft: return 32768;
    case facing::kUp: return 49152;
    default: return 0;
  }
}

NormalKarakuriRobo::~NormalKarakuriRobo() = default;

void NormalKarakuriRobo::Update() {
  // A new robot's trail starts filled with its own position.
  for (int i = 1; i < kTrailLength; ++i) {
    if (TrailX[i] == 0.0f) TrailX[i] = Position.x;
    if (TrailY[i] == 0.0f) TrailY[i] = Position.y;
  }
  if (JumpCountdown > 0) {
    --JumpCountdown;
    JumpVelocity += 0.4f;
  }
  DrawOffsetY = std::min(0.0f, DrawOffsetY + JumpVelocity);

  if (g_StagePlaySubState == kStageEdit) UpdateEdit();
  if (RunState == run_state::kIdle) UpdateIdle();
  if (RunState == run_state::kDelivered) {
    DrawAngle = 16384;
    RecordTrail();
  }
  if (RunState == run_state::kRunning) UpdateRunning();
  if (JumpCountdown <= 0) PiecePass();
  const bool punchFrame = FrameTimer % 10 == 0 && FrameTimer >= 10 && FrameTimer <= 50;
  if (RunState == run_state::kDestroyed && punchFrame) PlaySe(g_SeGroundPunch);
  if (RunState == run_state::kRunning) FollowTrail();
  UpdateBox();
}

// A robot base seen in edit mode hides the movable frame; the first movable idle robot jumps onto it and
// the tool column closes up behind it.
void NormalKarakuriRobo::UpdateEdit() {
  auto& objects = cCharacterManagerObj.StageObjects;
  for (size_t i = 0; i < objects.size() && RunState == run_state::kIdle; ++i) {
    const cEnemyObjectBase& base = *objects[i];
    if (base.KindNumber != kRobotBaseKind || base.Serial == Serial) continue;
    BaseSeen = 1;
    const float dx = base.DrawPosition.x - DrawPosition.x, dy = base.DrawPosition.y - DrawPosition.y;
    if (dx * dx + dy * dy <= 64.0f) g_StagePlayState.RobotOnBase = 1;
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    if (RunState != run_state::kIdle || !IsMovable(ParameterA) || g_StagePlayState.RobotOnBase != 0) break;
    const cEnemyObjectBase& base = *objects[i];
    if (base.KindNumber != kRobotBaseKind || base.Serial == Serial) continue;
    g_StagePlayState.RobotOnBase = 1;
    if (ToolSlot >= 0 && ToolSlot < kToolSlotCount) g_ToolSlots[ToolSlot] = 0;
    SetPosition(base.DrawPosition.x, base.DrawPosition.y);
    BoardCell = base.BoardCell;
    ToolSlot = -1;
    for (int j = 1; j < kToolSlotCount; ++j) {
      if (g_ToolSlots[j - 1] > 0) continue;
      for (size_t k = 0; k < objects.size(); ++k) {
        if (objects[k]->ToolSlot == j) objects[k]->ReturnToToolSlot();
      }
      g_ToolSlots[j] = 0;
    }
  }
}

void NormalKarakuriRobo::UpdateIdle() {
  FrameTimer = 0;
  BobOffset = 0.0f;
  Speed = 0.0f;
  JumpVelocity = 0.0f;
  DrawOffsetY = 0.0f;
  DrawAngle = 0;
  RobotAlpha = 255;
  if (IsMovable(ParameterA) && g_StagePlayState.RobotOnBase == 0) DragWithMouse();
  if (IsRotatable(ParameterA)) RotateOnClick();
  if (IsMouseOver() && g_MouseHoldFrames[0] > 0) GhostCounter = GhostAlpha = 0;
  PushCounter = PushDirection = 0;
  DrawAngle = RobotFacingOf(State);
}

void NormalKarakuriRobo::UpdateRunning() {
  BobOffset = FrameTimer % 20 > 10 ? 4.0f : 0.0f;
  UpdateTurnAndWarp();
  if (KindInts[1] != kWalking) return;
  if (PushCounter > 0) {
    --PushCounter;
    Step(Position, PushDirection, 8.0f);
  } else {
    Step(Position, State, 4.0f);
  }
  RecordTrail();
}

void NormalKarakuriRobo::UpdateTurnAndWarp() {
  int& mode = KindInts[1];
  int& cooldown = KindInts[2];
  if (mode == kTurningUp || mode == kTurningDown) {
    DrawAngle += mode == kTurningUp ? kTurnStep : -kTurnStep;
    FrameTimer = 0;
    ++cooldown;
  }
  if (mode <= 4 && SnapFacing(State, DrawAngle)) {
    mode = kWalking;
    if (cooldown > 0) cooldown = 0;
  }
  if (DrawAngle > kFullTurn) DrawAngle -= kFullTurn;
  if (DrawAngle < 0) DrawAngle += kFullTurn;
  if (mode == kWarpOut) {
    RobotAlpha -= kWarpFadeStep;
    if (RobotAlpha <= 0) {
      RobotAlpha = 0;
      mode = kWarpIn;
      cooldown = -100;
      SetPosition(WarpDestination.x, WarpDestination.y);
    }
    RecordTrail();
  }
  if (mode == kWarpIn) {
    RobotAlpha += kWarpFadeStep;
    RecordTrail();
    if (RobotAlpha >= 255) {
      RobotAlpha = 255;
      mode = kWalking;
      cooldown = -20;
    }
  }
  if (cooldown < 0) ++cooldown;
}

void NormalKarakuriRobo::RecordTrail() {
  for (int i = kTrailLength - 1; i >= 1; --i) {
    TrailX[i] = TrailX[i - 1];
    TrailY[i] = TrailY[i - 1];
    TrailOffset[i] = TrailOffset[i - 1];
  }
  TrailX[0] = Position.x;
  TrailY[0] = Position.y;
  TrailOffset[0] = DrawOffsetY;
}

// The k-th carried onigiri follows 8k records behind; the trail is 100 records long, so the thirteenth
// and later ones share its last record. In an update pass only the onigiri are visited, in list order.
void NormalKarakuriRobo::FollowTrail() {
  const bool facingUp = DrawAngle >= 40960 && DrawAngle <= 57344;
  int k = 0;
  const auto place = [&](cEnemyObjectBase& onigiri) {
    if (onigiri.KindNumber != kOnigiriKind || onigiri.State != onigiri_state::kCarried ||
        onigiri.KindFloats[0] != float(Serial))
      return;
    ++k;
    const int entry = std::min(kTrailSpacing * k, kTrailLength - 1);
    onigiri.Position = {TrailX[entry], TrailY[entry]};
    onigiri.DrawOffsetY = TrailOffset[entry];
    onigiri.KindFloats[2] = static_cast<float>(facingUp ? k : -k);
  };
  auto& objects = cCharacterManagerObj.StageObjects;
  if (const std::vector<int>* onigiri = ObjectsOfKind(kOnigiriKind)) {
    for (const int i : *onigiri) place(*objects[size_t(i)]);
    return;
  }
  for (const auto& object : objects) place(*object);
}

void NormalKarakuriRobo::Reverse() {
  switch (State) {
    case facing::kDown: State = facing::kUp; break;
    case facing::kUp: State = facing::kDown; break;
    case facing::kLeft: State = facing::kRight; break;
    case facing::kRight: State = facing::kLeft; break;
    default: return;
  }
  DrawAngle = RobotFacingOf(State);
}

// The board edges turn the robot back at the centre of an edge cell; each test sees the direction the
// one before it left. Then a wall ahead undoes the step and turns it back, unless it is jumping.
void NormalKarakuriRobo::Interact() {
  if (RunState != run_state::kRunning) return;
  const float ox = g_MapOrigin[0], oy = g_MapOrigin[1];
  if (State == facing::kLeft && ox >= Box.left) Reverse();
  if (State == facing::kRight && Box.right >= ox + kBoardWidth) Reverse();
  if (State == facing::kDown && Box.bottom >= oy + kBoardHeight) Reverse();
  if (State == facing::kUp && oy >= Box.top) Reverse();
  if (JumpCountdown > 0) return;
  for (const auto& hit : cCharacterManagerObj.HitBoxes) {
    if (hit->State > 1) continue;
    const ObjectBox& w = hit->Box;
    if (!(Box.left < w.right && Box.right > w.left && Box.top < w.bottom && Box.bottom > w.top)) continue;
    Position = DrawPosition;
    UpdateBox();
    Reverse();
    // One wall turns the robot once: the undone step no longer overlaps any wall it came from.
    return;
  }
}
