// Streaks and bands: long thin sprites from the effect sheet (slot 46) drawn along the angle, a few of
// them lengthening with age. One function per kind; the kind table names each by its number.
#include "engine/angles_random.h"
#include "engine/image_slots.h"
#include "records/player.h"
#include "stageworld/effects/effect_steps.h"
#include "stageworld/effects/sprite_kinds.h"

namespace {

// The shared frame of kinds 21, 23 and 52: a trail `length` pixels long cut from the right end of the line
// at (607, 1017), drawn `width` wide behind the record.
void DrawTrail(cEffectRecord& r, int length, float width, int life) {
  if (r.Age == 1) r.Alpha = 200;
  r.HalfWidth = length;
  r.HalfHeight = 3;
  Move(r);
  r.AddAlpha(-9);
  const float a = static_cast<float>(r.Age);
  DrawEffectSprite(kAddEffectSet, {static_cast<float>(607 - length), 1017, static_cast<float>(length), 3},
                   {r.X - 2 * a, r.Y, width, 3}, TurnOf(r.Angle), RecordAlphaColour(r), 39767);
  EndAtLife(r, life);
}

// The start of kinds 72, 77, 89 and 91: spin rate, tint, then the size.
void StartRibbon(cEffectRecord& r, int spinLow, int spinHigh, int sizeLow, int sizeHigh) {
  r.AuxC = static_cast<float>(RandomInt(spinLow, spinHigh));
  RandomTint(r, 128, 256);
  r.SubKindValue = static_cast<float>(RandomInt(sizeLow, sizeHigh));
}

void StepRibbon(cEffectRecord& r, const SpriteRect& source, int alpha) {
  TurnSpin(r, IndexOf(r.AuxC));
  Move(r);
  const float s = r.SubKindValue;
  DrawEffectSprite(kAddEffectSet, source, {r.X - s / 2, r.Y - s, s, 2 * s}, r.Spin,
                   FormulaColour(alpha, r.Red, r.Green, r.Blue));
}

constexpr SpriteRect kRibbonSource{834, 374, 95, 43};

}  // namespace

void Kind2ScreenLine(cEffectRecord& r) {
  r.HalfWidth = 610;
  Move(r);
  DrawEffectSprite(kAddEffectSet, {0, 1017, 610, 3}, {r.X, r.Y, 610, 3}, TurnOf(r.Angle), FormulaColour(255), 42367);
  if (r.Age > 399 || r.X <= -610) r.Kill();
}

void Kind3WideBand(cEffectRecord& r) {
  Move(r);
  r.HalfWidth = 1260;
  const uint32_t colour = r.Angle != 0 ? FormulaColour(255, 180, 180, 255) : FormulaColour(255, 255, 180, 180);
  DrawEffectSprite(kAddEffectSet, {0, 735, 860, 14}, {r.X, r.Y, 860, 14}, TurnOf(r.Angle), colour, 33767);
  EndAtLife(r, 220);
}

void Kind21LongTrail(cEffectRecord& r) { DrawTrail(r, 15 * r.Age, static_cast<float>(4 * r.Age), 25); }

void Kind23ShortTrail(cEffectRecord& r) { DrawTrail(r, 5 * r.Age, static_cast<float>(2 * r.Age), 15); }

void Kind52QuickTrail(cEffectRecord& r) { DrawTrail(r, 4 * r.Age, static_cast<float>(4 * r.Age), 6); }

void Kind27TintedTrail(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 180;
    RandomTint(r, 0, 190, 20);
  }
  r.HalfWidth = 15 * r.Age;
  r.HalfHeight = 3;
  Move(r);
  r.AddAlpha(-6);
  const float a = static_cast<float>(r.Age);
  DrawEffectSprite(kAddEffectSet, {884, 0, 68, 30}, {r.X - 2 * a, r.Y, 4 * a, 30}, TurnOf(r.Angle), RecordColour(r),
                   39767);
  if (r.Age >= 20) r.Speed *= 0.9f;
  EndAtLife(r, 35);
}

void Kind32Splash(cEffectRecord& r) {
  const float sx = static_cast<float>(260 + 64 * (r.Age / 5));
  DrawEffectSprite(kAddEffectSet, {sx, 186, 64, 32}, {r.X - 4, r.Y, 64, 32}, WrapTurn(TurnOf(r.Angle) + 32768),
                   FormulaColour(250 - 10 * r.Age));
  EndAtLife(r, 19);
}

// Two halves tilted apart: the left by r15 % 2000, the right, from the first frame on, by its negative.
void Kind66SplitSplash(cEffectRecord& r) {
  if (r.Age == 1) r.Angle = static_cast<float>(Rand15() % 2000);
  const float sx = static_cast<float>(260 + 64 * (r.Age / 5));
  const uint32_t colour = FormulaColour(250 - 10 * r.Age);
  DrawEffectSprite(kAddEffectSet, {sx, 186, 64, 32}, {r.X - 4, r.Y, 64, 32}, TurnOf(r.Angle), colour);
  if (r.Age == 1) r.Angle = static_cast<float>(-(Rand15() % 2000));
  DrawEffectSprite(kAddEffectSet, {sx, 218, 64, 32}, {r.X + 4, r.Y, 64, 32}, TurnOf(r.Angle), colour);
  EndAtLife(r, 19);
}

void Kind39Dash(cEffectRecord& r) {
  DrawEffectSprite(kAddEffectSet, {79, 392, 97, 13}, {r.X - 50, r.Y - 12, 97, 13}, TurnOf(r.Angle),
                   FormulaColour(240 - 23 * r.Age));
  EndAtLife(r, 10);
}

void Kind72Ribbon(cEffectRecord& r) {
  if (r.Age == 1) StartRibbon(r, 200, 556, 10, 40);
  StepRibbon(r, {727, 375, 107, 42}, 180 - r.Age);
  EndAtLife(r, 180);
}

void Kind77BackRibbon(cEffectRecord& r) {
  if (r.Age == 1) StartRibbon(r, -556, -223, 10, 40);
  StepRibbon(r, kRibbonSource, 120 - 2 * r.Age);
  EndAtLife(r, 60);
}

void Kind89ShortRibbon(cEffectRecord& r) {
  if (r.Age == 1) StartRibbon(r, -556, -223, 10, 30);
  StepRibbon(r, kRibbonSource, 4 * (40 - r.Age));
  EndAtLife(r, 40);
}

void Kind91QuickRibbon(cEffectRecord& r) {
  if (r.Age == 1) StartRibbon(r, -556, -223, 7, 14);
  StepRibbon(r, kRibbonSource, 150 - 15 * r.Age);
  EndAtLife(r, 10);
}

// Carried along by the player's velocity after its own step.
void Kind94PlayerSpark(cEffectRecord& r) {
  if (r.Age == 1) {
    RandomTint(r, 128, 256);
    r.SubKindValue = 11;
    TurnAngle(r, RandomInt(-5000, 5000));
  }
  Move(r);
  r.X += g_Player.VelocityX;
  r.Y += g_Player.VelocityY;
  const float s = r.SubKindValue;
  DrawEffectSprite(kAddEffectSet, {0, 333, 45, 11}, {r.X - 2 * s, r.Y - s / 2, 4 * s, s}, TurnOf(r.Angle),
                   FormulaColour(240 - 23 * r.Age, r.Red, r.Green, r.Blue));
  EndAtLife(r, 10);
}
