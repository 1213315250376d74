// The belt: carries a robot one cell in its direction.
#include "stageworld/objects/BeltConvear.h"

#include "stageworld/piece_support.h"

namespace {

constexpr int kAnimationFrames = 32;  // four pictures of 8 frames

}  // namespace

void BeltConvear::Update() {
  RunEditControls(*this);
}

void BeltConvear::DrawSelf() {
  if (!InWorkingOrder(*this)) return;
  if (AnimationCounter >= kAnimationFrames || AnimationCounter < 0) AnimationCounter = 0;
  Heading = DirectionAngle(State, Heading);
  const float picture = static_cast<float>(AnimationCounter / 8);
  DrawPieceSprite(*this, {420.0f + 60.0f * picture, 710, 60, 60}, kPiecePriority, Heading);
  DrawEditSymbols();
  DrawPieceHint(*this, u"移動床ですわね。\nからくり兵の向きは変わりませんがその方向に移動しますわ。", kLowHintPriority);
}
