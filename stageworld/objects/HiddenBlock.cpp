// The hidden block: solid until its switch is pressed.
#include "stageworld/objects/HiddenBlock.h"

#include "stageworld/kind_support.h"

void HiddenBlock::Interact() {
  if (State == 0) Solid = 1;
  if (State == 1) Solid = 0;
}

void HiddenBlock::DrawSelf() {
  if (State != 0 && State != 1) return;
  Solid = State == 0 ? 1 : 0;
  const uint32_t color = State == 0 ? kOpaqueWhite : PackArgb(80, 255, 255, 255);
  DrawObjectSprite({200, 200, 60, 60}, DrawPosition.x - 30.0f, DrawPosition.y - 30.0f, 40267, color);
}
