// Map hit boxes: placement and the tile draw.
#include "stageworld/cMapHitObjectBase.h"

void cMapHitObjectBase::PlaceAtCell(int, int) {}
void cMapHitObjectBase::SetCentre(float, float) {}
void cMapHitObjectBase::Draw() {}
void cMapHitObjectBase::ReservedHook3() {}
