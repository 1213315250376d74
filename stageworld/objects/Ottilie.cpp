// Ottilie, to whom the robots deliver the onigiri.
#include "stageworld/objects/Ottilie.h"

#include "stageworld/kind_support.h"
#include "stageworld/piece_support.h"

namespace {

constexpr uint16_t kPriority = 39767;
constexpr int kShownFrames = 600;  // a received onigiri is shown this long, then she waits again
constexpr uint32_t kColor = 0xFF404040u;
constexpr uint32_t kHurtColor = 0xFF141414u;

// Her picture by state: waiting (and hurt), received an onigiri, all delivered.
SpriteRect PictureFor(int state) {
  if (state == 1) return {642, 160, 82, 83};
  if (state == 2) return {724, 160, 82, 83};
  return {560, 160, 82, 83};
}

}  // namespace

void Ottilie::DrawSelf() {
  DrawObjectSprite(PictureFor(State), DrawPosition.x - 41.0f, DrawPosition.y - 43.0f, kPriority,
                   State == 4 ? kHurtColor : kColor);
  // The robot sets the counter to 0 at a delivery; a delivery that did not clear the stage is shown for
  // ten seconds.
  if (State == 1 && AnimationCounter >= kShownFrames) State = 0;
  DrawPieceHint(*this, kOttilieHint, kLowHintPriority);
}
