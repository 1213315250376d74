// The appear block: solid while its switch is on.
#include "stageworld/objects/AppearBlock.h"

#include "stageworld/kind_support.h"

// A State other than kFaint or kSolid leaves Solid as it was, and the box is refreshed every frame
// either way.
void AppearBlock::Interact() {
  if (State == appear_block_state::kFaint) Solid = 0;
  if (State == appear_block_state::kSolid) Solid = 1;
  UpdateBox();
}

void AppearBlock::DrawSelf() {
  if (State != appear_block_state::kFaint && State != appear_block_state::kSolid) return;
  // Faint blocks draw translucent grey at alpha 80; solid ones draw opaque white.
  const uint32_t color = State == appear_block_state::kFaint ? PackArgb(80, 200, 200, 200) : kOpaqueWhite;
  DrawObjectSprite({160, 200, 60, 60}, DrawPosition.x - 30.0f, DrawPosition.y - 30.0f, 40267, color);
}
