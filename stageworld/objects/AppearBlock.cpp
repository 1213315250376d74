// The appear block: solid while its switch is on.
#include "stageworld/objects/AppearBlock.h"

void AppearBlock::Interact() {}
void AppearBlock::DrawSelf() {}
