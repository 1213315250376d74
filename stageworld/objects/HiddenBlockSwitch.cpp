// The hidden switch: opens the hidden blocks for a time.
#include "stageworld/objects/HiddenBlockSwitch.h"

void HiddenBlockSwitch::Interact() {}
void HiddenBlockSwitch::DrawSelf() {}
void HiddenBlockSwitch::Press() {}
