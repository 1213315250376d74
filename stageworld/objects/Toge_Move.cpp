// The rolling spiked ball.
#include "stageworld/objects/Toge_Move.h"

#include "engine/draw_queue.h"
#include "engine/image_slots.h"
#include "records/player.h"
#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/kind_support.h"
#include "stageworld/object_defeat.h"
#include "stageworld/spike_contact.h"

namespace {
// States 3 to 5 are the large balls; DrawSelf draws them with cells 0 to 2 at double scale.
bool IsLarge(int state) { return state >= 3 && state <= 5; }
// States 2 and 5 are lethal, so the small and the large size each have one lethal form.
bool IsLethal(int state) { return state == 2 || state == 5; }
}  // namespace

// Parameter A is both the heading of the roll and, when not 0, the frame at which the ball expires.
void Toge_Move::Update() {
  // Vertical speed is taken from parameter B only on frames 0 and 1.
  if (FrameTimer <= 1) VerticalSpeed = ParameterB;
  // Large balls get their radius and half size reset every frame, so these values override
  // anything set before.
  if (IsLarge(State)) {
    Radius = 38.0f;
    Scale = 2.0f;
    HalfWidth = HalfHeight = 40.0f;
  }
  MoveByAngle();
  // For example, with A = 300 the ball leaves a small ring and is marked for removal once
  // FrameTimer reaches 300.
  if (ParameterA != 0.0f && static_cast<float>(FrameTimer) >= ParameterA) {
    cCharacterManagerObj.CreateEffect(DrawPosition.x, DrawPosition.y, kEffect38SmallRing, 0.0f, 0, 0, 0, 0, 1.0f, 0.0f, 0);
    RemovalFlag = 1;
  }
}

void Toge_Move::Interact() {
  CollideWithSolids();
  if (DistanceToPlayer(1) > static_cast<float>(g_Player.Radius) + Radius || PlayerGuarded()) return;
  if (IsLethal(State)) {
    LethalSpikeHit(true);
  } else if (g_Player.InvulnerableFrames <= 0) {
    SpawnHitBurst(g_Player.PositionX, g_Player.PositionY);
    g_Player.TakeDamage(1);
  }
}

void Toge_Move::DrawSelf() {
  // A ball with a nonzero KindInts[4] keeps its heading while idle; otherwise it spins at Speed ×
  // 500 per frame.
  if (KindInts[4] == 0 || RunState != run_state::kIdle)
    Heading = AdvanceAngle(Heading, static_cast<double>(Speed) * 500.0);
  const bool large = IsLarge(State);
  const float scale = large ? 2.0f : 1.0f;
  // Large states map to cells 0 to 2, for example state 4 uses cell 1, matching the small balls.
  DrawCellEx(kSpikeBallSheetSet, large ? State - 3 : State, DrawPosition.x, DrawPosition.y, 39767, Heading, 0, 0.5f,
             0.5f, scale, scale, PackArgb(255, Red, Green, Blue), 0, true, 0, 0, 0, 0);
}
