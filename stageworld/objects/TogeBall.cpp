// The spiked ball: destroys a robot.
#include "stageworld/objects/TogeBall.h"

void TogeBall::Update() {}
void TogeBall::DrawSelf() {}
