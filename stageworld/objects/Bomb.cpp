// The bomb: destroys a robot that walks onto it; a movable bomb blows up what it is dropped on.
#include "stageworld/objects/Bomb.h"

#include "engine/angles_random.h"
#include "engine/input.h"
#include "engine/sound_player.h"
#include "records/portrait_decoration.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/kind_support.h"
#include "stageworld/objects/Onigiri.h"
#include "stageworld/piece_support.h"
#include "stageworld/stage_sounds.h"
#include "stageworld/undo_history.h"

namespace {

// A release right of or below these goes back to the tool column.
constexpr float kDropLimitX = 1060.0f;
constexpr float kDropLimitY = 820.0f;
constexpr float kBlastReach = 20.0f;
constexpr eEffectKind kBlastEffect = kEffect16BombBurst;
constexpr eEffectKind kSmokeEffect = kEffect56Smoke;
constexpr int kLostExpression = 4;
constexpr int kOnigiriLost = onigiri_state::kBurnt;  // Ottilie shows the same value as hurt

bool SmokeFrame(const cEnemyObjectBase& bomb) {
  return bomb.RunState == run_state::kUsedUp && bomb.FrameTimer >= 2 && bomb.FrameTimer <= 30;
}

float SmokeOffset() {
  return static_cast<float>((RandomU32() / 2) % 61);
}

void SpawnEffect(const Vec2f& at, int kind) {
  cCharacterManagerObj.CreateEffect(at.x, at.y, kind, 0.0f, 0, 0, 255, 0, 1.0f, 0.0f, 0);
}

}  // namespace

void Bomb::Update() {
  if (IsMovable(*this) && g_StagePlaySubState == kStageEdit && RunState <= run_state::kRunning) {
    PreviousCell = BoardCell;
    FollowMouse();
    UpdateBox();
  }
  if (SmokeFrame(*this)) {
    const Vec2f at = DrawPosition;
    const float a = SmokeOffset(), b = SmokeOffset(), c = SmokeOffset(), d = SmokeOffset();
    const float e = SmokeOffset(), f = SmokeOffset(), g = SmokeOffset(), h = SmokeOffset();
    SpawnEffect({at.x + a, at.y + b}, kSmokeEffect);
    SpawnEffect({at.x - c, at.y - d}, kSmokeEffect);
    SpawnEffect({at.x - e, at.y + f}, kSmokeEffect);
    SpawnEffect({at.x + g, at.y - h}, kSmokeEffect);
  }
}

// Pick-up, carry and drop. The bomb gives up its own cell once, on the press; the cells it passes over
// while carried are left as they are.
void Bomb::FollowMouse() {
  const float mx = g_MouseVirtualX, my = g_MouseVirtualY;
  if (IsMouseOver()) {
    if (MousePressed()) {
      Held = 1;
      PlaySe(g_SePuni);
      SetBoardCellUnder(DrawPosition, 0);
    }
    if (MouseDown() && Held) {
      BoardCell = {PixelToCell(mx), PixelToCell(my)};
      SetPosition(mx, my);
      LeaveToolSlot(*this);
    }
  }
  if (!Held) return;
  if (MouseDown()) {
    SetPosition(mx, my);
    return;
  }
  if (mx > kDropLimitX || my > kDropLimitY) {
    ReturnToToolSlot();
  } else {
    ToolSlot = -1;
    Held = 0;
    BoardCell = {DropColumn(mx), DropRow(my)};
    // The bomb takes no cell: a robot may walk onto it.
    SetPosition(BoardCell.column * kCellSize + 140.0f, BoardCell.row * kCellSize + 140.0f);
    if (!Explode()) PlaySe(g_SeSwitchCountOn);
  }
  RecordUndoStep();
}

void Bomb::SetOff() {
  RunState = run_state::kUsedUp;
  FrameTimer = 0;
  PlaySe(g_SeBomb);
}

// Blows up every object in working order and every standing wall at the drop point (not attribute pieces);
// an onigiri or Ottilie is lost and ends the attempt. True when the bomb went off.
bool Bomb::Explode() {
  bool setOff = false;
  auto& objects = cCharacterManagerObj.StageObjects;
  for (size_t i = 0; i < objects.size(); ++i) {
    cEnemyObjectBase& other = *objects[i];
    if (&other == this || other.KindNumber == piece_kinds::kAttributeAdd || !InWorkingOrder(other)) continue;
    if (!Within(other.DrawPosition, DrawPosition, kBlastReach)) continue;
    SetOff();
    setOff = true;
    if (other.KindNumber == piece_kinds::kOnigiri || other.KindNumber == piece_kinds::kOttilie) {
      other.State = kOnigiriLost;
      g_PortraitExpression = kLostExpression;
      g_PortraitExpressionTimer = 0;
      g_StagePlayState.RunFinished = 1;
    } else {
      other.RunState = run_state::kUsedUp;
      SpawnEffect(other.DrawPosition, kBlastEffect);
    }
  }
  for (const auto& box : cCharacterManagerObj.HitBoxes) {
    if (box->State > 1 || !Within(box->Centre, DrawPosition, kBlastReach)) continue;
    box->State = 2;
    SpawnEffect(box->Centre, kBlastEffect);
    SetOff();
    setOff = true;
  }
  return setOff;
}

void Bomb::DrawSelf() {
  if (RunState >= run_state::kUsedUp && !SmokeFrame(*this)) return;
  DrawPieceSprite(*this, {480, 0, 80, 80}, kPiecePriority);
  DrawEditSymbols();
  DrawPieceHint(*this, u"兎鬼印の危険な爆弾ですわ！移動できる爆弾は\n他の物に重ねると爆破できるようですわね。",
                kHighHintPriority);
}
