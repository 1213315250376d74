// The arrow gear: a piece that turns a robot to its own direction.
#include "stageworld/objects/ArrowGear.h"

void ArrowGear::Update() {}
void ArrowGear::DrawSelf() {}
