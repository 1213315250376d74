// The colour switch: a covering robot toggles its colour group.
#include "stageworld/objects/ColorSwitch.h"

void ColorSwitch::Interact() {}
