// The pooled coin: moves, rests or turns toward the player record, who collects it.
#include "stageworld/objects/Coin.h"

#include "engine/angles_random.h"
#include "engine/image_slots.h"
#include "records/player.h"
#include "records/save_data.h"
#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/kind_support.h"

namespace {

constexpr int kMoving = 0, kHoming = 2;
constexpr int kFirstCollectFrame = 10;
constexpr uint16_t kPriority = 39787;
constexpr int kFrameX = 1441, kFrameStep = 34;

uint32_t R() {
  return RandomU32() >> 1;
}

void SpawnEffect(float x, float y, int kind, float speed, int angle) {
  cCharacterManagerObj.CreateEffect(x, y, kind, speed, angle, 0, 255, 0, 1.0f, 0.0f, 0);
}

// Edges that meet count as touching.
bool TouchesPlayer(const ObjectBox& box) {
  const cPlayer& p = g_Player;
  return box.left <= p.BoxRight && box.right >= p.BoxLeft && box.top <= p.BoxBottom && box.bottom >= p.BoxTop;
}

}  // namespace

void Coin::Update() {
  // Only a moving coin collides; a resting or homing one passes through everything.
  const uint8_t noCollision = State == kMoving ? 0 : 1;
  IgnoresSolidObjects = noCollision;
  Inert = noCollision;
  if (State == kMoving) MoveByAngle();
  UpdateBox();
}

void Coin::Interact() {
  ++FrameTimer;
  if (FrameTimer >= kFirstCollectFrame && TouchesPlayer(Box)) {
    Collect();
    return;
  }
  if (State == kHoming) {
    ParameterA = static_cast<float>(AngleToPlayer(1));
    if (FrameTimer % 2 == 0) {
      const float speed = static_cast<float>(R() % 4 + 2);
      const int spread = static_cast<int>(R() % 4001) - 2000;
      SpawnEffect(DrawPosition.x, DrawPosition.y, kEffect29SpinningStar, speed, TruncateToInt(ParameterA) + 32768 + spread);
    }
  }
  if (!Inert) CollideWithSolids();
}

void Coin::Collect() {
  // StageLevel / 5 is never negative in play; a negative gain would take gems but never counts as earned.
  g_SaveData.AddGems(1 + g_StagePlayState.StageLevel / 5);
  for (int i = 0; i < 10; ++i) {
    const float dx = static_cast<float>(static_cast<int>(R() % 61) - 30);
    const float dy = static_cast<float>(static_cast<int>(R() % 61) - 30);
    SpawnEffect(DrawPosition.x + dx, DrawPosition.y + dy, kEffect101Ember, 0.0f, RandomAngle());
  }
  Speed = 0.0f;
  ParameterA = 0.0f;
  State = 0;
  FrameTimer = 0;
  Active = 0;  // back to the pool
}

void Coin::DrawSelf() {
  // Facing is the glint flag: now and then the coin runs its seven glint frames.
  if (AnimationCounter % 30 == 0 && R() % 101 <= 13) {
    AnimationCounter = 0;
    Facing = 1;
  }
  if (Facing && AnimationCounter > 20) {
    AnimationCounter = 0;
    Facing = 0;
  }
  const float sourceX = static_cast<float>(Facing ? kFrameX + kFrameStep * (AnimationCounter / 3) : kFrameX);
  const float x = static_cast<float>(TruncateToInt(DrawPosition.x - 17.0f - g_CameraX));
  const float y = static_cast<float>(TruncateToInt(DrawPosition.y - 17.0f - g_CameraY));
  DrawImageEx(kObjectSheetSet, {sourceX, 68, 33, 34}, {x, y, 33, 34}, kPriority, 0, 0.5f, 0.5f, kOpaqueWhite, 0);
  if (AnimationCounter % 10 == 0) SpawnEffect(DrawPosition.x, DrawPosition.y, kEffect60TintedSparkle, 1.0f, RandomAngle());
}
