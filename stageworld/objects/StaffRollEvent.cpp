// The staff-roll event: runs the staff roll and quits to the title.
#include "stageworld/objects/StaffRollEvent.h"

void StaffRollEvent::Update() {}
