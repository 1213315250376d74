// The slip block: a surface block.
#include "stageworld/objects/SlipBlock.h"

#include "stageworld/kind_support.h"

void SlipBlock::DrawSelf() {
  DrawObjectSprite({60, 60, 60, 60}, DrawPosition.x - 30.0f, DrawPosition.y - 30.0f, 40267, kOpaqueWhite);
}
