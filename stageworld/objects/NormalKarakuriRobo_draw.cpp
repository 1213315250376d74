// The karakuri robot's draw: the walking frames, the edit symbols, hover highlight, start hint and
// direction ghost while idle, the fall when destroyed and the fade after a delivery.
#include <algorithm>

#include "engine/angles_random.h"
#include "engine/argb.h"
#include "engine/image_slots.h"
#include "stageworld/character_manager.h"
#include "stageworld/kind_support.h"
#include "stageworld/objects/NormalKarakuriRobo.h"
#include "stageworld/piece_support.h"

namespace {

// kRobotUpPriority is used for up-facing angles and for every destroyed and delivered draw;
// kRobotPriority is used for the other idle and running facings.
constexpr uint16_t kRobotPriority = 39752, kRobotUpPriority = 39762;
constexpr uint16_t kSymbolPriority = 39747, kHighlightPriority = 33247;
constexpr uint16_t kGhostPriority = 39772;
constexpr uint32_t kSymbolColor = 0xC8404040;
// The ghost shows from counter 40 to 70. It starts at alpha 213 and loses 7 a frame over the 30
// frames after that, so it reaches 3 at frame 70, just before the reset.
constexpr int kGhostStart = 40, kGhostEnd = 70;
constexpr int kFallFrames = 60;
const char16_t kStartHint[] = u"「始」ボタンを押すと起動しますわ。\nおにぎりを回収してOttilieさんに届けましょう。";

bool FacingUp(int angle) { return angle >= 40960 && angle <= 57344; }

// The walking frame for a facing angle; where two ranges meet the later one wins.
float FrameForFacing(int h) {
  // Every int falls in at least one of the four ranges. At the shared edges the later test wins:
  // 24576 gives 960, 8192 gives 1040 and 57344 gives 880.
  float sx = 800.0f;
  if (h >= 8192 && h <= 24576) sx = 800.0f;
  if (h >= 24576 && h <= 40960) sx = 960.0f;
  if (h <= 8192 || h >= 57344) sx = 1040.0f;
  if (h >= 40960 && h <= 57344) sx = 880.0f;
  return sx;
}

float FrameForDirection(int direction) {
  switch (direction) {
    case facing::kDown: return 800.0f;
    case facing::kLeft: return 960.0f;
    case facing::kUp: return 880.0f;
    // Right and any value that is not a facing both use the right-facing frame.
    default: return 1040.0f;
  }
}

// Clamping keeps a stray alpha from spilling into the colour bits; both callers already keep their
// alpha at 0 or above.
uint32_t Faded(int alpha) { return WithAlpha(std::clamp(alpha, 0, 255), 0x404040u); }

// Truncates toward zero, so 3.7 becomes 3 and -3.7 becomes -3.
float Whole(float v) { return static_cast<float>(static_cast<int>(v)); }

}  // namespace

void NormalKarakuriRobo::DrawSprite(float sx, uint16_t priority, int angle, bool bob) {
  const float left = Whole(DrawPosition.x - 40.0f - g_CameraX);
  // The jump's DrawOffsetY always applies, but BobOffset applies only when the caller asks for it,
  // so the tumbling destroyed sprite does not bob.
  const float top = Whole(DrawPosition.y - 42.0f + DrawOffsetY + (bob ? BobOffset : 0.0f));
  DrawImageEx(kObjectSheetSet, {sx, 0, 80, 82}, {left, top, 80, 82}, priority, angle, 0.5f, 0.5f, Faded(RobotAlpha),
              0);
}

void NormalKarakuriRobo::DrawSelf() {
  if (RunState == run_state::kIdle || RunState == run_state::kRunning) {
    DrawSprite(FrameForFacing(DrawAngle), FacingUp(DrawAngle) ? kRobotUpPriority : kRobotPriority, 0, true);
  }
  if (RunState == run_state::kIdle) {
    DrawIdle();
  } else {
    // Leaving idle resets the ghost, so after a run it waits the full 40 frames again before it
    // shows.
    GhostCounter = GhostAlpha = 0;
  }
  if (RunState == run_state::kDestroyed) DrawDestroyed();
  if (RunState == run_state::kDelivered) {
    // Loses 2 per draw, so a delivered robot fades from 255 to 0 in 128 drawn frames.
    RobotAlpha = std::max(0, RobotAlpha - 2);
    DrawSprite(FrameForDirection(State), kRobotUpPriority, 0, true);
  }
}

void NormalKarakuriRobo::DrawIdle() {
  const float x = Whole(DrawPosition.x), y = Whole(DrawPosition.y + DrawOffsetY);
  // ParameterA 1 means rotatable, 2 means movable and 3 means both.
  const bool movable = ParameterA == 2.0f || ParameterA == 3.0f;
  const bool rotatable = ParameterA == 1.0f || ParameterA == 3.0f;
  if (BaseSeen == 0 && movable) {
    DrawObjectSprite({0, 160, 80, 80}, x - 40, y - 40, kSymbolPriority, kSymbolColor);
    DrawObjectSprite({1, 321, 25, 25}, x - 38, y + 13, kSymbolPriority, kSymbolColor);
  }
  if (rotatable) DrawObjectSprite({27, 321, 25, 25}, x - 12, y + 13, kSymbolPriority, kSymbolColor);
  if (FragileState == fragile_state::kFragile) DrawObjectSprite({53, 321, 25, 25}, x + 14, y + 13, kSymbolPriority, kSymbolColor);

  DrawHoverHighlight(movable || rotatable, kHighlightPriority);
  if (BaseSeen == 0) DrawPieceHint(*this, kStartHint, kLowHintPriority);
  DrawGhost();
}

// Every 70 frames a faint copy of the robot slides 2 pixels a frame the way it will walk.
void NormalKarakuriRobo::DrawGhost() {
  // The counter only advances on idle draws, because DrawIdle is the only caller.
  ++GhostCounter;
  if (GhostCounter < kGhostStart) return;
  if (GhostCounter == kGhostStart) {
    GhostPosition = DrawPosition;
    GhostAlpha = 213;
  } else {
    GhostAlpha = std::max(0, GhostAlpha - 7);
  }
  // A State that is not a facing leaves the ghost in place with its previous angle.
  switch (State) {
    case facing::kDown: GhostPosition.y += 2; GhostAngle = 16384; break;
    case facing::kUp: GhostPosition.y -= 2; GhostAngle = 49152; break;
    case facing::kRight: GhostPosition.x += 2; GhostAngle = 0; break;
    case facing::kLeft: GhostPosition.x -= 2; GhostAngle = 32768; break;
    default: break;
  }
  DrawImageEx(kObjectSheetSet, {80, 0, 80, 80}, {GhostPosition.x - 40, GhostPosition.y - 40, 80, 80}, kGhostPriority,
              GhostAngle, 0.5f, 0.5f, Faded(GhostAlpha), 0);
  // The reset makes the cycle repeat every 70 idle frames.
  if (GhostCounter >= kGhostEnd) GhostCounter = GhostAlpha = 0;
}

// The destroyed robot tumbles away for 60 drawn frames, trailing smoke; the update turns the jump velocity
// into its rise and fall.
void NormalKarakuriRobo::DrawDestroyed() {
  if (AnimationCounter > kFallFrames) return;
  // MeetHazard sets AnimationCounter to 0, so frame 1 comes on the first counted frame after
  // destruction and seeds the throw.
  if (AnimationCounter == 1) {
    // Gives a sideways speed between -8 and 8: a draw of 50000000 gives 0.5 × 16 − 8 = 0.
    Speed = static_cast<float>(RandomU32() % 100000001u) / 1e8f * 16.0f - 8.0f;
    JumpVelocity = -12.0f;
  }
  DrawAngle = AdvanceAngle(DrawAngle, 5000);
  Position.x += Speed;
  // Starting from -12 and adding 0.4 a frame, the velocity reaches 0 at frame 30, so the rise
  // turns into a fall halfway through the 60 frames.
  JumpVelocity += 0.4f;
  DrawSprite(FrameForDirection(State), kRobotUpPriority, DrawAngle, false);
  const float y = DrawPosition.y + DrawOffsetY;
  // Each offset is 0 to 60 pixels. The second puff uses the negated offsets, so the two puffs
  // scatter to opposite sides of the robot.
  const auto smoke = [] { return static_cast<float>((RandomU32() / 2) % 61); };
  const float a = smoke(), b = smoke(), c = smoke(), d = smoke();
  cCharacterManagerObj.CreateEffect(DrawPosition.x + a, y + b, kEffect56Smoke, 0.0f, 0, 0, 255, 0, 1.0f, 0.0f, 0);
  cCharacterManagerObj.CreateEffect(DrawPosition.x - c, y - d, kEffect56Smoke, 0.0f, 0, 0, 255, 0, 1.0f, 0.0f, 0);
}
