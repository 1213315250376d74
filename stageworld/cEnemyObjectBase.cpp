// The stage object base: construction defaults, placement, the box, and the slots whose base behaviour is
// plain (the reserved hooks and the empty draws). The shared puzzle behaviours, the drawing, the defeat and
// the movement layer live in object_behaviours.cpp, object_drawing.cpp, object_defeat.cpp and
// object_movement.cpp.
#include "stageworld/cEnemyObjectBase.h"

#include <algorithm>

stUndoHistory::stUndoHistory() {
  std::fill(std::begin(ToolSlot), std::end(ToolSlot), 1);
}

const stUndoHistory& UndoHistoryHold::History() const {
  static const stUndoHistory start;
  return history_ ? *history_ : start;
}

void cEnemyObjectBase::ReservedHook1() {}
void cEnemyObjectBase::ReservedHook30(int) {}
void cEnemyObjectBase::ReservedHook51() {}
void cEnemyObjectBase::ReservedHook55() {}
void cEnemyObjectBase::OnPlaced() {}
void cEnemyObjectBase::DrawSelf() {}
void cEnemyObjectBase::DrawOverlayA() {}
void cEnemyObjectBase::DrawOverlayB() {}

void cEnemyObjectBase::Update() {
  UpdateBox();
}

void cEnemyObjectBase::UpdateBox() {
  Box.top = Position.y - HalfHeight;
  Box.bottom = Position.y + HalfHeight;
  Box.left = Position.x - HalfWidth;
  Box.right = Position.x + HalfWidth;
}

void cEnemyObjectBase::SetPosition(float x, float y) {
  CellAtPlacement = PreviousCell;
  Position = {x, y};
  DrawPosition = {x, y};
  SpawnPoint = {x, y};
  Box.left = x - HalfWidth;
  Box.right = x + HalfWidth;
  Box.top = y - HalfHeight;
  Box.bottom = y + HalfHeight;
}

void cEnemyObjectBase::SetColor(int red, int green, int blue) {
  Red = red;
  Green = green;
  Blue = blue;
}

void cEnemyObjectBase::MoveHorizontal() {
  Position.x += Speed;
  UpdateBox();
}

// No box here: the action driver that calls it rebuilds the box itself.
void cEnemyObjectBase::FallAway() {
  VerticalSpeed = std::max(VerticalSpeed, 0.0f) + 0.1f;
  Position.y += VerticalSpeed;
}

void cEnemyObjectBase::Interact() {
  if (Inert || HitPoints <= 0.0f) return;
  CollideWithSolids();
}
