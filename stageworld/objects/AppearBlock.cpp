// The appear block: solid while its switch is on.
#include "stageworld/objects/AppearBlock.h"

#include "stageworld/kind_support.h"

void AppearBlock::Interact() {
  if (State == 0) Solid = 0;
  if (State == 1) Solid = 1;
  UpdateBox();
}

void AppearBlock::DrawSelf() {
  if (State != 0 && State != 1) return;
  const uint32_t color = State == 0 ? PackArgb(80, 200, 200, 200) : kOpaqueWhite;
  DrawObjectSprite({160, 200, 60, 60}, DrawPosition.x - 30.0f, DrawPosition.y - 30.0f, 40267, color);
}
