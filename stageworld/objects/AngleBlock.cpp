// The angle block: moves by its speed and is pushed out of solids.
#include "stageworld/objects/AngleBlock.h"

void AngleBlock::Update() {}
void AngleBlock::Interact() {}
