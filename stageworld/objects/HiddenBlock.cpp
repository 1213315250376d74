// The hidden block: solid until its switch is pressed.
#include "stageworld/objects/HiddenBlock.h"

void HiddenBlock::Interact() {}
void HiddenBlock::DrawSelf() {}
