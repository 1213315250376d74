// The touch-brake block: sends a robot back once and breaks.
#include "stageworld/objects/TouchBrakeBlock.h"

void TouchBrakeBlock::Update() {}
void TouchBrakeBlock::DrawSelf() {}
