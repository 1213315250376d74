// The rail block: rides the rail posts and carries the player record.
#include "stageworld/objects/LineBlock.h"

void LineBlock::Update() {}
void LineBlock::Interact() {}
void LineBlock::UpdateBox() {}
