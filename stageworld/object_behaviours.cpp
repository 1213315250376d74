// The shared puzzle behaviours of every stage object: the common per-frame step and the edit interaction
// (pick up, drag, drop, send back to the tool column, turn on click, shatter).
#include "stageworld/cEnemyObjectBase.h"

void cEnemyObjectBase::CommonStep() {}
void cEnemyObjectBase::DragWithMouse() {}
void cEnemyObjectBase::RotateOnClick() {}
bool cEnemyObjectBase::ReturnToToolSlot() { return false; }
void cEnemyObjectBase::ResetToHomeCell() {}
bool cEnemyObjectBase::IsMouseOver() const { return false; }
void cEnemyObjectBase::Shatter() {}
