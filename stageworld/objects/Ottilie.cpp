// Ottilie, to whom the robots deliver the onigiri.
#include "stageworld/objects/Ottilie.h"

void Ottilie::DrawSelf() {}
