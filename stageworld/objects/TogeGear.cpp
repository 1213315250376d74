// The spiked gear: moves after a delay and removes what it touches.
#include "stageworld/objects/TogeGear.h"

void TogeGear::Update() {}
void TogeGear::Interact() {}
void TogeGear::DrawSelf() {}
