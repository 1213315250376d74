// The hint a board object shows beside itself while the mouse rests on it.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

// The hover text `text` at (draw x + 40, draw y - 15) while the mouse (plus the camera) is strictly inside the
// object's box and the object is not held.
void DrawHoverHint(const cEnemyObjectBase& object, const char16_t* text);
