// The warp point: teleports a robot to another warp point.
#include "stageworld/objects/WarpPoint.h"

void WarpPoint::Update() {}
void WarpPoint::DrawSelf() {}
