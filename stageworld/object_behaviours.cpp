// The shared puzzle behaviours of every stage object: the common per-frame step and the edit interaction
// (pick up, drag, drop, send back to the tool column, turn on click, shatter).

#include "engine/input.h"
#include "engine/sound_player.h"
#include "records/shared_sounds.h"
#include "stageworld/cEnemyObjectBase.h"
#include "stageworld/character_manager.h"
#include "stageworld/piece_support.h"
#include "stageworld/stage_sounds.h"
#include "stageworld/undo_history.h"

namespace {

constexpr int kBombKind = 46;
// A release at a mouse point right of or below these goes back to the tool column.
constexpr float kDropLimitX = 1060.0f;
constexpr float kDropLimitY = 820.0f;
constexpr int kLongDragFrames = 15;
constexpr int kLongestClick = 15;

bool PointOnBoard(float x, float y) {
  return x >= kBoardLeft && x < kBoardRight && y >= kBoardLeft && y < kDropLimitY;
}

bool InsideBox(const ObjectBox& box, float x, float y) {
  return x > box.left && x < box.right && y > box.top && y < box.bottom;
}

// Sets off every bomb on the board in the cell; true when there was one.
bool SetOffBombsAt(const CellPos& cell) {
  bool any = false;
  for (const auto& object : cCharacterManagerObj.StageObjects) {
    if (object->KindNumber != kBombKind || object->ToolSlot != -1) continue;
    if (object->BoardCell.column != cell.column || object->BoardCell.row != cell.row) continue;
    object->RunState = run_state::kUsedUp;
    object->FrameTimer = 0;
    any = true;
  }
  return any;
}

}  // namespace

bool cEnemyObjectBase::IsMouseOver() const {
  return InsideBox(Box, g_MouseVirtualX + g_CameraX, g_MouseVirtualY + g_CameraY);
}

void cEnemyObjectBase::CommonStep() {
  if (InvulnerableFrames > 0) --InvulnerableFrames;
  if (!StatusFlag) --StatusCounter;
  if (StunFrames > 0) --StunFrames;
  PreviousCell = BoardCell;
  if (g_SlowMotionCounter > 0) {
    Position.x += (DrawPosition.x - Position.x) * 0.5f;
    Position.y += (DrawPosition.y - Position.y) * 0.5f;
  }
  DrawPosition = Position;
  if (StunFrames <= 0 && KnockBack.y != 0.0f) {
    for (float* v : {&KnockBack.x, &KnockBack.y}) {
      *v *= 0.95f;
      if (*v > -0.01f && *v < 0.01f) *v = 0.0f;
    }
  }
  if (!ColorHold) {
    for (int* channel : {&Red, &Green, &Blue}) {
      if (*channel > 150) *channel -= 5;
      if (*channel > 64) *channel -= 2;
      if (*channel <= 64) *channel = 64;
    }
  }
  if (HitPoints <= 0.0f) {
    if (Respawner) {
      DefeatAndRespawn();
    } else {
      Defeat();
    }
  }
}

void cEnemyObjectBase::DragWithMouse() {
  if (g_StagePlaySubState != kStageEdit) return;
  CellAtPlacement = PreviousCell;
  const float mx = g_MouseVirtualX, my = g_MouseVirtualY;
  const bool editable = RunState <= run_state::kRunning && FragileState <= fragile_state::kFragile;
  if (editable && InsideBox(Box, mx, my)) {
    if (g_MouseHoldFrames[0] == 1) {
      Held = 1;
      PlaySe(g_SePuni);
      BoardCell = {PixelToCell(mx), PixelToCell(my)};
      if (ToolSlot >= 0) {
        if (ToolSlot < kToolSlotCount) g_ToolSlots[ToolSlot] = 0;
      } else if (PointOnBoard(mx, my)) {
        // A piece left off the board (every tool slot taken) has no cell to free.
        SetGridCell(BoardCell.column, BoardCell.row, 0);
      }
    }
    if (g_MouseHoldFrames[0] > 0 && Held) {
      ++DragFrames;
      SetPosition(mx, my);
    }
  }
  if (Held && editable) {
    if (g_MouseHoldFrames[0] > 0) {
      SetPosition(mx, my);
    } else {
      Release(mx, my);
    }
  }
  UpdateBox();
}

// The release of a held piece: back to the tool column off the board, into a free cell, or onto a bomb.
void cEnemyObjectBase::Release(float mx, float my) {
  if (mx > kDropLimitX || my > kDropLimitY) {
    ReturnToToolSlot();
  } else {
    if (DragFrames >= kLongDragFrames) PlaySe(g_SeSwitchCountOn);
    ToolSlot = -1;
    Held = 0;
    BoardCell = {DropColumn(Position.x), DropRow(Position.y)};
    if (GridCellAt(BoardCell.column, BoardCell.row) == 0) {
      SetPosition(BoardCell.column * kCellSize + 140.0f, BoardCell.row * kCellSize + 140.0f);
      SetGridCell(BoardCell.column, BoardCell.row, 1);
    } else if (SetOffBombsAt(BoardCell)) {
      PlaySe(g_SeBomb);
      RunState = run_state::kUsedUp;  // stays where it was released
    } else {
      ReturnToToolSlot();
    }
  }
  DragFrames = 0;
  RecordUndoStep();
}

bool cEnemyObjectBase::ReturnToToolSlot() {
  PlaySe(g_SeCancel);
  Held = 0;
  for (int slot = 0; slot < kToolSlotCount; ++slot) {
    if (g_ToolSlots[slot] != 0) continue;
    SetPosition(kToolSlotPlaces[slot][0], kToolSlotPlaces[slot][1]);
    g_ToolSlots[slot] = 1;
    ToolSlot = slot;
    return true;
  }
  return false;
}

void cEnemyObjectBase::RotateOnClick() {
  if (g_StagePlaySubState != kStageEdit) return;
  const bool down = g_MouseHoldFrames[0] >= 1;
  // A held piece counts every frame of its press: the box follows the mouse only in the drag, which runs
  // after this, so a quick drag would leave the box behind, miss frames and end as a click that turns.
  if (down && Held && !IsMouseOver()) ++ClickFrames;
  if (IsMouseOver() && RunState <= run_state::kRunning) {
    if (down) {
      ++ClickFrames;
    } else if (ClickFrames >= 1 && ClickFrames <= kLongestClick) {
      ClickFrames = 0;
      PlaySe(g_SeCursor);
      switch (State) {
        case facing::kDown: State = facing::kLeft; break;
        case facing::kLeft: State = facing::kUp; break;
        case facing::kUp: State = facing::kRight; break;
        case facing::kRight: State = facing::kDown; break;
        default: break;
      }
      if (ParameterA == 1.0f) RecordUndoStep();
    }
  }
  if (!down) ClickFrames = 0;
}

void cEnemyObjectBase::ResetToHomeCell() {
  Position = {PreviousCell.column * kCellSize + 40.0f, PreviousCell.row * kCellSize + 40.0f};
  State = 0;
  Touching[0] = 1;
}

void cEnemyObjectBase::Shatter() {
  if (FragileState != fragile_state::kFragile) return;
  FragileState = fragile_state::kBroken;
  SetGridCell(BoardCell.column, BoardCell.row, 0);
  PlaySe(g_SeCrystalBreak);
  for (int i = 0; i < 10; ++i) {
    cCharacterManagerObj.CreateEffect(DrawPosition.x, DrawPosition.y, kEffect15SlowingSpark, 10.0f, i * 6553, 0, 255, 0, 1.0f, 0.0f, 0);
  }
}
