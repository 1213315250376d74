// The breakable block: breaks when an explosion hits it.
#include "stageworld/objects/BrakeBlock.h"

void BrakeBlock::Interact() {}
void BrakeBlock::DrawSelf() {}
