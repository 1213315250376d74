// The appear and hidden switches' shared logic. While a switch is on, the activation pass and the switch
// itself both raise its frame timer, so it advances by two a frame and the sparks (timer a multiple of
// three) come every third frame.
#include "stageworld/timed_switch.h"

#include <cmath>

#include "engine/sound_player.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/kind_support.h"
#include "stageworld/stage_sounds.h"

namespace {

constexpr int kKindBombBlast = 508;
constexpr float kSpriteW = 57.0f, kSpriteH = 62.0f, kSourceY = 200.0f;
constexpr uint16_t kSwitchPriority = 40267;

// Compares squared distances against 900, so no square root is taken, and a distance of exactly 30
// still counts as near.
bool WithinThirty(const Vec2f& a, const Vec2f& b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy <= 30.0f * 30.0f;
}

// Returns on the first stage object of the blast kind whose draw position lies within 30 of the
// switch's.
bool BlastNear(const cEnemyObjectBase& self) {
  for (const auto& other : cCharacterManagerObj.StageObjects) {
    if (other->KindNumber == kKindBombBlast && WithinThirty(other->DrawPosition, self.DrawPosition)) return true;
  }
  return false;
}

void Sparkle(cEnemyObjectBase& self) {
  // Heading wraps within 0 to 65535: for example, 63000 plus 4000 gives 67000, which becomes 1464.
  self.Heading += 4000;
  if (self.Heading > 65535) self.Heading -= 65536;
  // The spinning star starts 5 right and 5 below the switch's draw position.
  cCharacterManagerObj.CreateEffect(self.DrawPosition.x + 5.0f, self.DrawPosition.y + 5.0f, kEffect29SpinningStar, 2.0f, self.Heading, 0,
                                    255, 0, 1.0f, 0.0f, 0);
}

}  // namespace

void PressTimedSwitch(cEnemyObjectBase& self, TimedSwitchParts parts, const TimedSwitchKind& kind) {
  // A press on a switch that is already on adds no more time to the counter.
  if (parts.on) return;
  // Counter and parameter A come from play and from the stage file: the sum is converted with a check.
  *kind.counter = TruncateToInt(static_cast<double>(*kind.counter) + static_cast<double>(self.ParameterA));
  parts.glowRising = 1;
  parts.on = 1;
  self.FrameTimer = 0;
  auto& objects = cCharacterManagerObj.StageObjects;
  // Every object of the target kind is pressed, which may be none; each gets the pressed state,
  // the cell value under it and a ring effect.
  for (size_t i = 0; i < objects.size(); ++i) {
    cEnemyObjectBase& target = *objects[i];
    if (target.KindNumber != kind.targetKindNumber) continue;
    target.State = kind.targetPressedState;
    SetBoardCellUnder(target.DrawPosition, kind.targetCellValue);
    cCharacterManagerObj.CreateEffect(target.DrawPosition.x, target.DrawPosition.y, kEffect9WideRing, 0.0f, 1, 0, 255, 0, 1.0f, 0.0f,
                                      0);
  }
}

void InteractTimedSwitch(cEnemyObjectBase& self, TimedSwitchParts parts, const TimedSwitchKind& kind,
                         void (*press)(cEnemyObjectBase&)) {
  // The box is filled in top, left, right, bottom order, taken from the half sizes around the draw
  // position.
  self.Box = {self.DrawPosition.y - self.HalfHeight, self.DrawPosition.x - self.HalfWidth,
              self.DrawPosition.x + self.HalfWidth, self.DrawPosition.y + self.HalfHeight};
  if (!parts.on && (BlastNear(self) || self.BulletHit || self.InvulnerableFrames > 0)) press(self);
  // While the switch is off, this undoes the activation pass's raise, holding the timer at 0.
  if (!parts.on) {
    self.FrameTimer = 0;
    return;
  }
  self.FrameTimer += 1;
  if (self.FrameTimer == 1) {
    PlaySe(g_SeSwitchCountOn);
    cCharacterManagerObj.CreateEffect(self.DrawPosition.x, self.DrawPosition.y, kEffect70GrowingPuff, 0.0f, 0, 0, 255, 0, 1.0f, 0.0f, 0);
  }
  // On the frame the time runs out, the timer is 0, and 0 % 3 is 0, so one last sparkle is still
  // spawned below.
  if (*kind.counter <= 0) {
    PlaySe(g_SeSwitchTimeEnd);
    self.FrameTimer = 0;
    parts.on = 0;
  }
  if (self.FrameTimer % 3 == 0) Sparkle(self);
}

void DrawTimedSwitch(cEnemyObjectBase& self, TimedSwitchParts parts, const TimedSwitchKind& kind) {
  const float left = self.DrawPosition.x - 28.0f, top = self.DrawPosition.y - 39.0f;
  if (!parts.on) {
    DrawObjectSprite({kind.offSourceX, kSourceY, kSpriteW, kSpriteH}, left, top, kSwitchPriority, kOpaqueWhite);
    return;
  }
  DrawObjectSprite({kind.onSourceX, kSourceY, kSpriteW, kSpriteH}, left, top, kSwitchPriority, kOpaqueWhite);
  // The glow bounces: rising 250 to 255 turns it to falling and steps it back to 250; falling 85
  // to 80 turns it to rising again.
  if (parts.glowRising) {
    parts.glowAlpha += 5;
    if (parts.glowAlpha >= 255) {
      parts.glowRising = 0;
      parts.glowAlpha -= 5;
    }
  } else {
    parts.glowAlpha -= 5;
    if (parts.glowAlpha <= 80) parts.glowRising = 1;
  }
  DrawObjectSprite({kind.glowSourceX, kSourceY, kSpriteW, kSpriteH}, left, top, kSwitchPriority,
                   PackArgb(parts.glowAlpha, 255, 255, 255));
  // A sheet particle spawns on each even animation count while the switch is on.
  if (self.AnimationCounter % 2 == 0) {
    cCharacterManagerObj.CreateEffect(self.DrawPosition.x, self.DrawPosition.y, kEffect57SheetParticle, 3.0f, RandomAngle(), 2, 255, 0,
                                      1.0f, 0.0f, 0);
  }
}
