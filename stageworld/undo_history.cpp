// Recording and restoring undo steps over the objects, the hit boxes and the stage-play record.
#include "stageworld/undo_history.h"

#include <algorithm>
#include <iterator>

#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/stage_play_state.h"

namespace {

constexpr float kBoardRightEdge = 1060.0f;
constexpr int kKindRobot = 1;

template <typename T>
void DropOldest(T (&steps)[kUndoSteps]) {
  std::copy(std::begin(steps) + 1, std::end(steps), std::begin(steps));
}

// Every history moves down by one step, freeing the last entry.
void DropOldestStep() {
  for (const auto& o : cCharacterManagerObj.StageObjects) {
    stUndoHistory& u = o->Undo.History();
    DropOldest(u.State);
    DropOldest(u.RunState);
    DropOldest(u.ParameterA);
    DropOldest(u.FragileState);
    DropOldest(u.CarriedCount);
    DropOldest(u.DrawX);
    DropOldest(u.DrawY);
    DropOldest(u.ToolSlot);
  }
  for (const auto& box : cCharacterManagerObj.HitBoxes) {
    DropOldest(box->SubKindUndo);
    DropOldest(box->StateUndo);
  }
  DropOldest(g_StagePlayState.OnigiriUndo);
  for (auto& slot : g_StagePlayState.ToolSlotUndo) DropOldest(slot);
}

void MarkBoardCell(float x, float y) {
  int column = 0, row = 0;
  if (BoardCellOfPoint(x, y, &column, &row)) SetGridCell(column, row, 1);
}

void RestoreObject(cEnemyObjectBase& o, int k) {
  const stUndoHistory& u = o.Undo.History();
  o.RunState = u.RunState[k];
  o.State = u.State[k];
  o.ParameterA = static_cast<float>(u.ParameterA[k]);
  const float x = u.DrawX[k], y = u.DrawY[k];
  o.DrawOffsetY = 0.0f;
  o.FragileState = u.FragileState[k];
  o.ToolSlot = u.ToolSlot[k];
  // Beside the board (the tool column, or anything PixelToCell would fold onto cell 0) nothing is marked.
  if (x <= kBoardRightEdge && o.RunState <= run_state::kRunning && o.FragileState <= fragile_state::kFragile)
    MarkBoardCell(x, y);
  if (o.KindNumber == kKindRobot) o.KindInts[1] = o.KindInts[2] = 0;
  o.CarriedCount = u.CarriedCount[k];
  o.SetPosition(x, y);
}

}  // namespace

void RecordUndoStep() {
  if (g_UndoStepCounter < -1) g_UndoStepCounter = -1;
  if (g_UndoStepCounter >= kUndoSteps - 1) {
    DropOldestStep();
    g_UndoStepCounter = kUndoSteps - 2;
  }
  const int k = ++g_UndoStepCounter;
  for (const auto& o : cCharacterManagerObj.StageObjects) {
    stUndoHistory& u = o->Undo.History();
    u.State[k] = o->State;
    u.RunState[k] = o->RunState;
    u.ParameterA[k] = TruncateToInt(o->ParameterA);
    u.DrawX[k] = o->DrawPosition.x;
    u.DrawY[k] = o->DrawPosition.y;
    u.FragileState[k] = o->FragileState;
    u.CarriedCount[k] = o->CarriedCount;
    u.ToolSlot[k] = o->ToolSlot;
  }
  for (const auto& box : cCharacterManagerObj.HitBoxes) {
    box->SubKindUndo[k] = box->SubKind;
    box->StateUndo[k] = box->State;
  }
  g_StagePlayState.OnigiriUndo[k] = g_OnigiriRemaining;
  for (int s = 0; s < kToolSlotCount; ++s) g_StagePlayState.ToolSlotUndo[s][k] = g_ToolSlots[s];
}

void UndoStep() {
  // Before the first step there is nothing to restore (entry -1 does not exist).
  if (g_UndoStepCounter < 0 || g_UndoStepCounter >= kUndoSteps) return;
  // A held piece would keep following the mouse while its restored cell or slot stays marked empty.
  for (const auto& o : cCharacterManagerObj.StageObjects) {
    o->Held = 0;
    o->DragFrames = 0;
  }
  if (g_UndoStepCounter > 0) --g_UndoStepCounter;
  const int k = g_UndoStepCounter;
  for (auto& column : g_OccupancyGrid) std::fill(std::begin(column), std::end(column), 0);
  for (const auto& o : cCharacterManagerObj.StageObjects) RestoreObject(*o, k);
  for (const auto& box : cCharacterManagerObj.HitBoxes) {
    box->SubKind = box->SubKindUndo[k];
    box->State = box->StateUndo[k];
    if (box->State <= 1) MarkBoardCell(box->Centre.x, box->Centre.y);
  }
  g_OnigiriRemaining = g_StagePlayState.OnigiriUndo[k];
  for (int s = 0; s < kToolSlotCount; ++s) g_ToolSlots[s] = g_StagePlayState.ToolSlotUndo[s][k];
  g_StagePlaySubState = kStageEdit;
  g_StagePlayState.RunFinished = 0;
}
