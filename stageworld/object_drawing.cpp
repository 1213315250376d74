// Stage object drawing shared by the kinds: the edit symbols and hover highlight, and the whole-image,
// rotated, animated and value-popup draws.
#include "stageworld/cEnemyObjectBase.h"

void cEnemyObjectBase::DrawEditSymbols() {}
void cEnemyObjectBase::DrawAnimated() {}
void cEnemyObjectBase::DrawImage(int) {}
void cEnemyObjectBase::DrawImageRotated(int) {}
void cEnemyObjectBase::DrawValuePopup() {}
void cEnemyObjectBase::ShowValuePopup(int) {}
