// The appear switch: turns the appear blocks solid for a time.
#include "stageworld/objects/AppearBlockSwitch.h"

void AppearBlockSwitch::Interact() {}
void AppearBlockSwitch::DrawSelf() {}
void AppearBlockSwitch::Press() {}
