// The onigiri: lies on the board, follows its robot's trail, hops to Ottilie.
#include "stageworld/objects/Onigiri.h"

#include <algorithm>
#include <cmath>

#include "engine/angles_random.h"
#include "engine/image_slots.h"
#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/kind_support.h"
#include "stageworld/piece_support.h"
#include "stageworld/stage_sounds.h"

namespace {

constexpr int kOttilieKind = 7;
constexpr float kStep = 4.0f;        // pixels a frame toward Ottilie, on each axis
constexpr float kHopStart = -8.0f;   // pixels a frame, upward
constexpr float kHopGravity = 0.4f;  // pixels a frame, per frame
constexpr float kHopTop = 10.0f;     // the hop velocity stops growing here
constexpr int kPickUpCooldown = 12;  // the g_CooldownTimers entry several arrivals share
constexpr int kSparkleFrames = 120;
constexpr int kBasePriority = 39757;
constexpr uint32_t kColor = 0xFF404040u;
constexpr uint32_t kBurntColor = 0xFF0C0C0Cu;
constexpr SpriteRect kSource{0, 240, 80, 80};

void SpawnEffect(const Vec2f& at, int kind, float speed, int angle) {
  cCharacterManagerObj.CreateEffect(at.x, at.y, kind, speed, angle, 0, 255, 0, 1.0f, 0.0f, 0);
}

// The draw position of the last Ottilie in the stage list, or null when the stage has none.
const Vec2f* LastOttilie() {
  const auto& objects = cCharacterManagerObj.StageObjects;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    if ((*it)->KindNumber == kOttilieKind) return &(*it)->DrawPosition;
  }
  return nullptr;
}

// One axis of the approach: first a step back when the target is not clearly ahead, then, from there, a
// step forward when it is not clearly behind. It ends within 4 pixels of the target and stays there.
float CloseIn(float p, float t) {
  if (t < p + kStep) p -= kStep;
  if (t > p - kStep) p += kStep;
  return p;
}

uint16_t PriorityFor(float drawOrderKey) {
  return static_cast<uint16_t>(std::clamp(kBasePriority - TruncateToInt(drawOrderKey), 0, 65535));
}

}  // namespace

void Onigiri::Update() {
  if (State == onigiri_state::kDelivered) {
    FlyToOttilie();
  } else if (State == onigiri_state::kOnBoard && g_StagePlayState.RunFinished == 1 &&
             g_StagePlayState.SubStateTimer % kSparkleFrames == 0) {
    // Left on the board after a failed run: show which ones are still to collect.
    SpawnEffect(DrawPosition, kEffect71Bloom, 0.0f, 0);
  }
}

void Onigiri::FlyToOttilie() {
  if (const Vec2f* ottilie = LastOttilie()) {
    TargetX = ottilie->x;
    TargetY = ottilie->y;
  }
  if (FrameTimer == 1) HopVelocity = kHopStart;
  if (HopVelocity < kHopTop) HopVelocity += kHopGravity;
  DrawOffsetY += HopVelocity;
  if (DrawOffsetY >= 0.0f) DrawOffsetY = 0.0f;
  Position.x = CloseIn(Position.x, TargetX);
  Position.y = CloseIn(Position.y, TargetY);
  const bool arrived = std::abs(TargetX - Position.x) <= kStep && std::abs(TargetY - Position.y) <= kStep;
  if (!arrived || DrawOffsetY != 0.0f) return;
  for (int i = 0; i < 12; ++i) SpawnEffect(DrawPosition, kEffect36Fragment, 10.0f, 5461 * i);
  State = onigiri_state::kEaten;
  int& cooldown = g_CooldownTimers[kPickUpCooldown];
  if (cooldown <= 0) {
    cooldown += 3;
    PlaySe(g_SeHpRecover);
  }
}

void Onigiri::DrawSelf() {
  if (State == onigiri_state::kEaten) return;
  const float x = static_cast<float>(TruncateToInt(DrawPosition.x)) - 40.0f;
  const float y = static_cast<float>(TruncateToInt(DrawPosition.y)) - 40.0f + DrawOffsetY;
  const SpriteRect destination{x, y, kSource.w, kSource.h};
  if (State == onigiri_state::kBurnt) {
    DrawImageEx(kObjectSheetSet, kSource, destination, kBasePriority, 0, 0.5f, 0.5f, kBurntColor, 0);
    return;
  }
  if (State < onigiri_state::kOnBoard || State > onigiri_state::kDelivered) return;
  DrawImageEx(kObjectSheetSet, kSource, destination, PriorityFor(KindFloats[2]), 0, 0.5f, 0.5f, kColor, 0);
  if (AnimationCounter % 10 == 0) SpawnEffect(DrawPosition, kEffect60TintedSparkle, 2.0f, RandomAngle());
  DrawPieceHint(*this, kOnigiriHint, kLowHintPriority);
}
