// A rail post: gives a rail block its direction.
#include "stageworld/objects/LineLift_Line_Start.h"

void LineLift_Line_Start::DrawSelf() {}
