// The sliding ice block: sinks under the player and shatters at a wall.
#include "stageworld/objects/MoveIceBlock.h"

void MoveIceBlock::Update() {}
void MoveIceBlock::Interact() {}
