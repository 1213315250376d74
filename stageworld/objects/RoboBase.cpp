// The robot base: robots jump onto it in edit mode.
#include "stageworld/objects/RoboBase.h"

void RoboBase::DrawSelf() {}
