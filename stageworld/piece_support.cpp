// What the puzzle pieces share.
#include "stageworld/piece_support.h"

#include <algorithm>
#include <cmath>

#include "engine/image_slots.h"
#include "engine/input.h"
#include "stageworld/checked_convert.h"
#include "stageworld/hover_text.h"
#include "stageworld/kind_support.h"

namespace {

constexpr int kBoardColumns = 12;
constexpr int kBoardRows = 9;

// The cell is the floor of the offset from kBoardLeft in cells. A point left of or above the
// board, or a NaN, gives 0, and a point past the end gives the last cell. For example, 13.5 cells
// across 12 columns gives 11.
int NearestCell(float p, int cells) {
  const float cell = std::floor((p - kBoardLeft) / kCellSize);
  if (!(cell >= 0.0f)) return 0;  // NaN too
  return static_cast<int>(std::min(cell, static_cast<float>(cells - 1)));
}

}  // namespace

// Parameter A 1 means rotate only, 2 means move only, 3 means both, and any other value means
// neither.
bool IsRotatable(const cEnemyObjectBase& piece) {
  return piece.ParameterA == 1.0f || piece.ParameterA == 3.0f;
}

bool IsMovable(const cEnemyObjectBase& piece) {
  return piece.ParameterA == 2.0f || piece.ParameterA == 3.0f;
}

bool InWorkingOrder(const cEnemyObjectBase& piece) {
  return piece.RunState <= run_state::kRunning && piece.FragileState <= fragile_state::kFragile;
}

void RunEditControls(cEnemyObjectBase& piece) {
  if (piece.FragileState > fragile_state::kFragile) return;
  // The turn runs before the drag, in the same frame.
  if (IsRotatable(piece)) piece.RotateOnClick();
  if (IsMovable(piece)) piece.DragWithMouse();
}

void RunDragOnly(cEnemyObjectBase& piece) {
  if (piece.FragileState <= fragile_state::kFragile && IsMovable(piece)) piece.DragWithMouse();
}

// The angles are in turn units of 65,536 a turn, so each step of 16384 is a quarter turn.
int DirectionAngle(int direction, int current) {
  switch (direction) {
    case facing::kDown: return 16384;
    case facing::kLeft: return 32768;
    case facing::kRight: return 0;
    case facing::kUp: return 49152;
    default: return current;
  }
}

void DrawPieceSprite(const cEnemyObjectBase& piece, const SpriteRect& source, uint16_t priority, int angle,
                     uint32_t color) {
  // The 80 x 80 box is placed with its corner 40 pixels up and left, and the pivot of 0.5, 0.5
  // turns it about the draw position.
  const SpriteRect destination{piece.DrawPosition.x - 40.0f, piece.DrawPosition.y - 40.0f, 80.0f, 80.0f};
  DrawImageEx(kObjectSheetSet, source, destination, priority, angle, 0.5f, 0.5f, color, 0);
}

void DrawPieceHint(const cEnemyObjectBase& piece, const char16_t* text, uint16_t priority) {
  if (piece.Held || !piece.IsMouseOver()) return;
  DrawHoverText(text, TruncateToInt(piece.DrawPosition.x + 40.0f), TruncateToInt(piece.DrawPosition.y - 15.0f),
                priority);
}

int TruncatedCell(float p) {
  // Truncation rounds toward zero and nothing clamps the result. For p = 60, (60 - 100) / 80 =
  // -0.5, which gives 0, where the floor would give -1.
  return TruncateToInt((p - 100.0f) / 80.0f);
}

int DropColumn(float x) {
  return NearestCell(x, kBoardColumns);
}

int DropRow(float y) {
  return NearestCell(y, kBoardRows);
}

bool Within(const Vec2f& a, const Vec2f& b, float reach) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  // Comparing squares avoids the square root, and a distance exactly equal to `reach` counts as
  // within.
  return dx * dx + dy * dy <= reach * reach;
}

bool MousePressed() {
  // The hold count is exactly 1 only on the first frame of a press.
  return g_MouseHoldFrames[0] == 1;
}

bool MouseDown() {
  return g_MouseHoldFrames[0] > 0;
}

void LeaveToolSlot(const cEnemyObjectBase& piece) {
  // A slot outside 0..kToolSlotCount-1, such as -1 for no slot, leaves every slot untouched.
  if (piece.ToolSlot >= 0 && piece.ToolSlot < kToolSlotCount) g_ToolSlots[piece.ToolSlot] = 0;
}
