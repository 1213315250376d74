// The time-change block: fades out and in on a timer, solid while opaque enough.
#include "stageworld/objects/TimeChangeBlock.h"

void TimeChangeBlock::Update() {}
