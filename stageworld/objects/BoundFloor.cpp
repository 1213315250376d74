// The bound floor: makes a robot jump two cells.
#include "stageworld/objects/BoundFloor.h"

#include "engine/angles_random.h"
#include "engine/image_slots.h"
#include "stageworld/checked_convert.h"
#include "stageworld/kind_support.h"
#include "stageworld/piece_support.h"

namespace {

constexpr float kRestHeight = 80.0f;
constexpr int kSpringStep = 3000;      // turn units a frame of the squash's wave
constexpr float kStartSquash = 40.0f;  // pixels
constexpr float kDamping = 0.6f;       // pixels a frame
constexpr int kShortestSpring = 54;    // frames

}  // namespace

void BoundFloor::Update() {
  RunEditControls(*this);
}

// Kind integer 2 is 1 while springing (the robot sets it with kind integer 3, the wave's step, and zeroes
// the animation counter); the squash is a damped wave of the heading.
int BoundFloor::SpringSquash() {
  int& springing = KindInts[1];
  if (springing == 0) {
    SpringHeight = kRestHeight;
    Heading = 0;
    KindInts[2] = kSpringStep;
    AnimationCounter = 0;
    Speed = kStartSquash;
    return 0;
  }
  Heading = AdvanceAngle(Heading, KindInts[2]);
  const int squash = TruncateToInt(Sin16(Heading) * Speed);
  Speed -= kDamping;
  if (AnimationCounter > kShortestSpring && squash >= 0 && squash <= 2) springing = 0;
  return squash;
}

void BoundFloor::DrawSelf() {
  if (!InWorkingOrder(*this)) return;
  const float squash = static_cast<float>(SpringSquash());
  const SpriteRect destination{DrawPosition.x - 40.0f, DrawPosition.y + squash - 40.0f, 80.0f,
                               SpringHeight - squash};
  DrawImageEx(kObjectSheetSet, {320, 0, 80, 80}, destination, kPiecePriority, 0, 0.5f, 0.5f, kPieceColor, 0);
  DrawEditSymbols();
  DrawPieceHint(*this, u"跳ねしめじですわ。\nからくり兵が先の１マスを超えて飛びますよ。", kLowHintPriority);
}
