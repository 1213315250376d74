// The shot colour switch: a colour-group member that bullets would toggle.
#include "stageworld/objects/ColorSwitch_Shot.h"

void ColorSwitch_Shot::Interact() {
  UpdateBox();
  if (BulletHit && FrameTimer > 24) FrameTimer = 0;
}
