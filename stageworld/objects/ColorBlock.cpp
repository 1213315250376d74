// The colour block: solid while its colour group is on.
#include "stageworld/objects/ColorBlock.h"

void ColorBlock::Interact() {
  Solid = State != 0 ? 1 : 0;
}
