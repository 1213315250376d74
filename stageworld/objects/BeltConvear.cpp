// The belt: carries a robot one cell in its direction.
#include "stageworld/objects/BeltConvear.h"

void BeltConvear::Update() {}
void BeltConvear::DrawSelf() {}
