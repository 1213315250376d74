// The screen wipe.
#include "engine/wipe.h"

#include <algorithm>

cWipeManager cWipeManagerObj;

void cWipeManager::WipeSet(int pattern) {
  Frame = 0;
  OffsetX = 0.0f;
  OffsetY = 0.0f;
  Alpha = 255;
  Pattern = pattern;
}

void AddWipeAlpha(int step) {
  cWipeManagerObj.Alpha = std::clamp(cWipeManagerObj.Alpha + step, 0, 255);
}

// The patterns are not drawn yet; the frame counter still advances as it will.
void DrawTransition() { ++cWipeManagerObj.Frame; }

void ResetWipe() { cWipeManagerObj = cWipeManager{}; }
