// The effect record's life; the kinds' behaviour dispatches from the frame step.
#include "stageworld/cEffectRecord.h"

void cEffectRecord::UpdateAndDraw() {
  ++Age;
}

void cEffectRecord::Kill() {
  Active = 0;
  Persistent = 0;
  Kind = 0;
}
