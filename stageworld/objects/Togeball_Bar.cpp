// The chain of spiked balls turning about the object.
#include "stageworld/objects/Togeball_Bar.h"

#include <algorithm>
#include <string>

#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/image_slots.h"
#include "kit/dx_log.h"
#include "records/player.h"
#include "stageworld/checked_convert.h"
#include "stageworld/kind_support.h"
#include "stageworld/object_defeat.h"

namespace {
// Ball i sits i × 60 from the centre along the bar, so ball 0 lies on the centre itself.
constexpr float kBallSpacing = 60.0f;
}  // namespace

// Parameter B (the last ball's index) comes from the stage file and indexes the 40-entry ball arrays.
void Togeball_Bar::OnPlaced() {
  const float last = static_cast<float>(kBallCount - 1);
  // In-range values are kept untouched and nothing is logged.
  if (ParameterB >= 0.0f && ParameterB <= last) return;
  kit::LogAddUtf8("spiked ball chain: ball count " + std::to_string(ParameterB) + " out of range, clamped to 0..39");
  // NaN fails both comparisons above, so it is logged and reset to 0; for example 55 becomes 39
  // and -3 becomes 0.
  ParameterB = std::isnan(ParameterB) ? 0.0f : std::clamp(ParameterB, 0.0f, last);
}

int Togeball_Bar::LastBall() const {
  // The index is clamped again here, so a ParameterB changed after OnPlaced still cannot run past
  // the 40-entry arrays.
  return std::clamp(TruncateToInt(ParameterB), 0, kBallCount - 1);
}

void Togeball_Bar::PlaceBalls() {
  // The angle is truncated to an int before Cos16 and Sin16 read it.
  const int a = TruncateToInt(ParameterA);
  for (int i = 0; i <= LastBall(); ++i) {
    BallX[i] = DrawPosition.x + Cos16(a) * kBallSpacing * static_cast<float>(i);
    BallY[i] = DrawPosition.y + Sin16(a) * kBallSpacing * static_cast<float>(i);
  }
}

// Parameter A turns by the speed each frame and is kept within one turn.
void Togeball_Bar::Update() {
  if (FrameTimer <= 1) PlaceBalls();
  ParameterA = WrapAngle(ParameterA + Speed);
  // Placing the balls after the turn leaves the arrays holding positions for the angle just set.
  PlaceBalls();
}

void Togeball_Bar::Interact() {
  // The test point is the player's position raised by the vertical aim offset.
  const float px = g_Player.PositionX, py = g_Player.PositionY + g_Player.VerticalAimOffset;
  for (int i = 0; i <= LastBall(); ++i) {
    const float dx = BallX[i] - px, dy = BallY[i] - py;
    // A ball touches within 20 pixels of its centre; while SpikeDown is set, no ball hurts.
    if (dx * dx + dy * dy > 20.0f * 20.0f || g_Player.SpikeDown) continue;
    // Each touching ball hits on its own, so in state 2 two balls on the player deal 10 each in
    // one frame, whatever the invulnerable frames.
    if (State == 2) {
      SpawnHitBurst(g_Player.PositionX, g_Player.PositionY);
      g_Player.TakeDamage(10);
    } else if (g_Player.InvulnerableFrames <= 0) {
      g_Player.TakeDamage(1);
    }
  }
}

void Togeball_Bar::DrawSelf() {
  // One draw angle, advancing by Speed × 2, is shared by every ball, so all balls spin together.
  DrawAngle = AdvanceAngle(DrawAngle, static_cast<double>(Speed) * 2.0);
  for (int i = 0; i <= LastBall(); ++i) {
    DrawCellEx(kSpikeBallSheetSet, State, BallX[i], BallY[i], 39767, DrawAngle, 0, 0.5f, 0.5f, 1.0f, 1.0f,
               PackArgb(255, Red, Green, Blue), 0, true, 0, 0, 0, 0);
  }
}
