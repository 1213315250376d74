// The tutorial highlight: a rotating ring drawn at a fixed place on the screen.
#include "stageworld/objects/Tutorialobj.h"

void Tutorialobj::DrawSelf() {}
