// The turning spiked bar.
#include "stageworld/objects/ScrewTogebar.h"

void ScrewTogebar::Update() {}
void ScrewTogebar::DrawSelf() {}
