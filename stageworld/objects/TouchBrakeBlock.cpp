// The touch-brake block: sends a robot back once and breaks.
#include "stageworld/objects/TouchBrakeBlock.h"

#include <algorithm>

#include "stageworld/kind_support.h"
#include "stageworld/piece_support.h"

namespace {

constexpr int kHiddenState = 10;  // invisible until it breaks
constexpr int kFadeStep = 20;

}  // namespace

void TouchBrakeBlock::Update() {
  RunDragOnly(*this);
}

void TouchBrakeBlock::DrawSelf() {
  const SpriteRect block{320, 240, 80, 80};
  if (RunState <= run_state::kRunning) {
    DrawEditSymbols();
    if (State != kHiddenState) {
      Alpha = 255;
      DrawPieceSprite(*this, block, kPiecePriority);
    }
    DrawPieceHint(*this, u"一度からくり兵がぶつかると壊れるブロックですわ。\n跳ね返りを利用しましょう。",
                  kLowHintPriority);
    return;
  }
  // Broken by a robot: fades out in 13 frames.
  Alpha = std::max(0, Alpha - kFadeStep);
  DrawPieceSprite(*this, block, kPiecePriority, 0, PackArgb(Alpha, 0x40, 0x40, 0x40));
}
