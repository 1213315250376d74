// The lethal spike.
#include "stageworld/objects/Toge_Death.h"

void Toge_Death::Interact() {}
void Toge_Death::DrawSelf() {}
