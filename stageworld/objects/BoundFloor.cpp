// The bound floor: makes a robot jump two cells.
#include "stageworld/objects/BoundFloor.h"

void BoundFloor::Update() {}
void BoundFloor::DrawSelf() {}
