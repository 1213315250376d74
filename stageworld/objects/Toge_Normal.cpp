// The spike: hurts the player record touching its pointed side.
#include "stageworld/objects/Toge_Normal.h"

void Toge_Normal::Interact() {}
void Toge_Normal::DrawSelf() {}
