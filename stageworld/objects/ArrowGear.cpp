// The arrow gear: a piece that turns a robot to its own direction.
#include "stageworld/objects/ArrowGear.h"

#include "stageworld/checked_convert.h"
#include "stageworld/kind_support.h"
#include "stageworld/piece_support.h"

namespace {

constexpr int kSpinStep = 500;     // turn units a frame
constexpr int kSpinFrames = 50;

}  // namespace

// Kind integer 2 is the spin the robot starts when it turns here (1 with its turn, 2 against); kind
// integer 3 counts the spin's frames.
void ArrowGear::Update() {
  RunEditControls(*this);
  int& spin = KindInts[1];
  int& frames = KindInts[2];
  if (spin == 1 || spin == 2) {
    DrawAngle = AdvanceAngle(DrawAngle, spin == 1 ? kSpinStep : -kSpinStep);
    ++frames;
  }
  if (frames >= kSpinFrames) spin = frames = 0;
}

void ArrowGear::DrawSelf() {
  if (!InWorkingOrder(*this)) return;
  const int attribute = TruncateToInt(ParameterA);
  DrawPieceSprite(*this, {80.0f * static_cast<float>(attribute), 80, 80, 80}, 40267, DrawAngle);
  Heading = DirectionAngle(State, Heading);
  DrawPieceSprite(*this, {240, 160, 80, 80}, 40262, Heading);
  if (FragileState == fragile_state::kFragile) DrawPieceSprite(*this, {320, 80, 80, 80}, 40264, DrawAngle);
  DrawEditSymbols();
  DrawPieceHint(*this, u"ここにからくり兵が乗ると\n矢印の方向に向きを変えますわ。", kLowHintPriority);
}
