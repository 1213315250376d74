// The hidden block: solid until its switch is pressed.
#include "stageworld/objects/HiddenBlock.h"

#include "stageworld/kind_support.h"

void HiddenBlock::Interact() {
  // Any State besides these two leaves Solid as it was.
  if (State == hidden_block_state::kSolid) Solid = 1;
  if (State == hidden_block_state::kOpen) Solid = 0;
}

void HiddenBlock::DrawSelf() {
  if (State != hidden_block_state::kSolid && State != hidden_block_state::kOpen) return;
  // Drawing sets Solid from State as well, so either pass keeps the two in step.
  Solid = State == hidden_block_state::kSolid ? 1 : 0;
  // An open block is drawn at alpha 80.
  const uint32_t color = State == hidden_block_state::kSolid ? kOpaqueWhite : PackArgb(80, 255, 255, 255);
  DrawObjectSprite({200, 200, 60, 60}, DrawPosition.x - 30.0f, DrawPosition.y - 30.0f, 40267, color);
}
