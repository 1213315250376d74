// The slip block: a surface block.
#include "stageworld/objects/SlipBlock.h"

void SlipBlock::DrawSelf() {}
