// The attribute piece: dropped onto another piece it makes it rotatable, movable or fragile.
#include "stageworld/objects/AttributeAdd.h"

#include "engine/angles_random.h"
#include "engine/input.h"
#include "engine/sound_player.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/kind_support.h"
#include "stageworld/piece_support.h"
#include "stageworld/stage_sounds.h"
#include "stageworld/undo_history.h"

namespace {

// A release right of or below these goes back to the tool column.
constexpr float kDropLimitX = 1160.0f;
constexpr float kDropLimitY = 900.0f;
constexpr float kBlockReach = 35.0f;
constexpr float kApplyReach = 20.0f;
constexpr eEffectKind kApplyEffect = kEffect65SpinningRing;
constexpr eEffectKind kSparkleEffect = kEffect27TintedTrail;
constexpr int kSparkles = 20;

// Onigiri, Ottilie, the robot base and warp points take no attributes.
bool RefusesAttributes(int kindNumber) {
  using namespace piece_kinds;
  return kindNumber == kOnigiri || kindNumber == kOttilie || kindNumber == kRoboBase || kindNumber == kWarpPoint;
}

}  // namespace

// The edit attribute a target has after receiving `own` (1 rotatable, 2 movable, 3 both); both kept when
// they meet.
int MergeAttribute(int own, int target) {
  switch (own) {
    case 1: return target == 2 || target == 3 ? 3 : (target == 0 ? 1 : target);
    case 2: return target == 1 || target == 3 ? 3 : (target == 0 ? 2 : target);
    case 3: return 3;
    default: return target;
  }
}

void AttributeAdd::Update() {
  if (g_StagePlaySubState != kStageEdit || RunState > run_state::kRunning) return;
  PreviousCell = BoardCell;
  const float mx = g_MouseVirtualX, my = g_MouseVirtualY;
  if (IsMouseOver()) {
    if (MousePressed()) {
      Held = 1;
      PlaySe(g_SePuni);
      LeaveToolSlot(*this);
    }
    if (MouseDown() && Held) {
      BoardCell = {TruncatedCell(Position.x), TruncatedCell(Position.y)};
      SetPosition(mx, my);
    }
  }
  if (Held && MouseDown()) {
    SetPosition(mx, my);
    Blocked = OverRefusingObject() ? 1 : 0;
  } else if (Held) {
    Release();
  }
  UpdateBox();
}

bool AttributeAdd::OverRefusingObject() const {
  const auto& objects = cCharacterManagerObj.StageObjects;
  for (size_t i = 0; i < objects.size(); ++i) {
    const cEnemyObjectBase& other = *objects[i];
    if (&other != this && RefusesAttributes(other.KindNumber) && Within(other.DrawPosition, DrawPosition, kBlockReach))
      return true;
  }
  return false;
}

void AttributeAdd::Release() {
  Blocked = 0;
  bool given = false;
  if (Position.x <= kDropLimitX && Position.y <= kDropLimitY) {
    ToolSlot = -1;
    Held = 0;
    BoardCell = {TruncatedCell(Position.x), TruncatedCell(Position.y)};
    SetPosition(static_cast<float>(BoardCell.column) * kCellSize + 140.0f,
                static_cast<float>(BoardCell.row) * kCellSize + 140.0f);
    given = GiveAttributes();
  }
  if (!given) ReturnToToolSlot();
  RecordUndoStep();
}

// Every object in working order under the piece (other than the refusing kinds) receives its attribute,
// and its fragility when the piece is fragile. The piece is then used up, on its target's cell.
bool AttributeAdd::GiveAttributes() {
  bool given = false;
  const int own = TruncateToInt(ParameterA);
  auto& objects = cCharacterManagerObj.StageObjects;
  for (size_t i = 0; i < objects.size(); ++i) {
    cEnemyObjectBase& target = *objects[i];
    if (&target == this || RefusesAttributes(target.KindNumber) || !InWorkingOrder(target)) continue;
    if (!Within(target.DrawPosition, DrawPosition, kApplyReach)) continue;
    given = true;
    PlaySe(g_SeFreeze);
    RunState = run_state::kUsedUp;
    FrameTimer = 0;
    const Vec2f at = target.DrawPosition;
    cCharacterManagerObj.CreateEffect(at.x, at.y, kApplyEffect, 0.0f, 0, 0, 255, 0, 1.0f, 0.0f, 0);
    for (int k = 0; k < kSparkles; ++k) {
      cCharacterManagerObj.CreateEffect(at.x, at.y, kSparkleEffect, RandomFloat(5.0f, 10.0f), RandomAngle(), 0, 255,
                                        0, 1.0f, 0.0f, 0);
    }
    target.ParameterA = static_cast<float>(MergeAttribute(own, TruncateToInt(target.ParameterA)));
    if (FragileState == fragile_state::kFragile) target.FragileState = fragile_state::kFragile;
  }
  return given;
}

void AttributeAdd::DrawSelf() {
  const bool fading = RunState == run_state::kUsedUp && FrameTimer >= 2 && FrameTimer <= 30;
  if (RunState >= run_state::kUsedUp && !fading) return;
  DrawPieceSprite(*this, {640, 0, 80, 80}, kPiecePriority);
  DrawEditSymbols();
  if (Blocked == 1) DrawPieceSprite(*this, {240, 240, 80, 80}, 39747);
  DrawPieceHint(*this,
                u"これを移動させて他の物に重ねると\n回転、移動可能等の属性を付与できますわ。\n"
                u"Ottilieさん、おにぎり、ワープ鳥居には無理みたいですわね。",
                kHighHintPriority);
}
