// Moving sparks and glints: small sprites from the effect sheet (slot 46) of fixed or slowly changing
// size that travel along their angle. One function per kind; the kind table names each by its number.
#include <cmath>

#include "engine/angles_random.h"
#include "engine/image_slots.h"
#include "records/player.h"
#include "stageworld/effects/effect_steps.h"
#include "stageworld/effects/sprite_kinds.h"

namespace {

// Shared by kinds 4, 13 and 49; a 24-pixel square cut from the effect sheet.
constexpr SpriteRect kSmallDot{134, 43, 24, 24};
// Drawn at its full 43 pixels by kind 8 but squeezed to 30 by kind 29.
constexpr SpriteRect kStar{110, 0, 43, 43};
// Used by kinds 60 and 63, drawn at 24 pixels or at the size kind 63 keeps in AuxA.
constexpr SpriteRect kSparkle{632, 405, 48, 48};
// The 19-pixel mote shared by kinds 80 and 93, always drawn at its own size.
constexpr SpriteRect kMote{34, 471, 19, 19};

// The start of kinds 80 and 93: a random spin.
void StartMote(cEffectRecord& r, int alpha) {
  r.Spin = RandomInt(0, 65535);
  // The starting alpha is the only difference between the two kinds: 0 lets kind 80 fade in, and
  // 233 starts kind 93 nearly opaque.
  r.Alpha = alpha;
}

}  // namespace

void Kind4Dot(cEffectRecord& r) {
  Move(r);
  // The alpha falls by 9 a frame, so at age 24 it is 220 − 216 = 4 on the last frame.
  DrawEffectSprite(kAddEffectSet, kSmallDot, Centred(r, 24), 0, FormulaColour(220 - 9 * r.Age));
  EndAtLife(r, 24);
}

void Kind8CurlingStar(cEffectRecord& r) {
  // The heading turns before the move, so the star curls; it is drawn turned by that same heading.
  TurnAngle(r, 1100);
  Move(r);
  DrawEffectSprite(kAddEffectSet, kStar, {r.X - 21, r.Y - 21, 43, 43}, TurnOf(r.Angle), FormulaColour(255));
  EndAtLife(r, 26);
}

void Kind11Streak(cEffectRecord& r) {
  Move(r);
  DrawEffectSprite(kAddEffectSet, {196, 0, 188, 20}, {r.X - 94, r.Y - 10, 188, 20}, TurnOf(r.Angle),
                   FormulaColour(210 - 2 * r.Age));
  // The alpha 210 − 2 × 86 = 38 at the end, so the streak dims slowly over its long life.
  EndAtLife(r, 86);
}

void Kind12GrowingDot(cEffectRecord& r) {
  Move(r);
  // The size grows by 2 a frame from 24, reaching 64 at age 20, while the alpha falls to 220 − 140
  // = 80.
  DrawEffectSprite(kAddEffectSet, {110, 43, 24, 24}, Centred(r, 2 * r.Age + 24), TurnOf(r.Angle),
                   FormulaColour(220 - 7 * r.Age));
  EndAtLife(r, 20);
}

void Kind13SmallGrowingDot(cEffectRecord& r) {
  Move(r);
  DrawEffectSprite(kAddEffectSet, kSmallDot, Centred(r, 2 * r.Age + 12), TurnOf(r.Angle),
                   FormulaColour(230 - 5 * r.Age));
  EndAtLife(r, 20);
}

void Kind15SlowingSpark(cEffectRecord& r) {
  Move(r);
  TurnSpin(r, 1900);
  // Age / 2 is integer division, so half steps every second frame: at age 7, half is 3 and size is
  // 10.
  const float half = static_cast<float>(r.Age / 2), size = static_cast<float>(r.Age + 3);
  DrawEffectSprite(kAddEffectSet, {158, 43, 24, 24}, {r.X - 1 - half, r.Y - 1 - half, size, size}, r.Spin,
                   FormulaColour(255 - 6 * r.Age, 180, 180, 255));
  // From age 8 the speed shrinks by 30% each frame, to about 0.17 of itself after five frames.
  if (r.Age >= 8) r.Speed *= 0.7f;
  EndAtLife(r, 30);
}

// Turns toward g_Player after each step.
void Kind17HomingStreak(cEffectRecord& r) {
  // The tint is picked once, on the first frame, and kept in the record for every later frame.
  if (r.Age == 1) RandomTint(r, 80, 250);
  Move(r);
  const float dx = g_Player.PositionX - r.X, dy = g_Player.PositionY - r.Y;
  // The arc-tangent table is indexed from the ratio, scaled by 8,192 before the division: a NaN, infinite
  // or astronomically far difference would overflow it, so the old angle is kept.
  constexpr float kFarthest = 1e30f;
  if (std::fabs(dx) <= kFarthest && std::fabs(dy) <= kFarthest) r.Angle = static_cast<float>(Atan2Float(dx, dy));
  DrawEffectSprite(kAddEffectSet, {409, 250, 65, 12}, {r.X - 65, r.Y - 6, 130, 12}, TurnOf(r.Angle),
                   FormulaColour(100 + 11 * r.Age, r.Red, r.Green, r.Blue));
  EndAtLife(r, 12);
}

void Kind20SpinningPuff(cEffectRecord& r) {
  Move(r);
  TurnSpin(r, 1200);
  // The source steps 36 pixels right every 9 frames: x is 196 for ages 0–8 and 340 for ages 36–44.
  const float sx = static_cast<float>(196 + 36 * (r.Age / 9));
  const float half = static_cast<float>(r.Age / 2), size = static_cast<float>(r.Age + 36);
  DrawEffectSprite(kAddEffectSet, {sx, 20, 36, 36}, {r.X - 18 - half, r.Y - 18 - half, size, size}, r.Spin,
                   FormulaColour(230 - 5 * r.Age));
  EndAtLife(r, 45);
}

void Kind24ShrinkingChip(cEffectRecord& r) {
  if (r.Age == 1) RandomTint(r, 100, 250);
  Move(r);
  // The size falls from 16 by one a frame, to 1 at age 15, while its corner moves up and left by
  // age / 2.
  const float half = static_cast<float>(r.Age / 2), size = static_cast<float>(16 - r.Age);
  DrawEffectSprite(kAddEffectSet, {591, 400, 40, 40}, {r.X - 2 - half, r.Y - 2 - half, size, size}, TurnOf(r.Angle),
                   FormulaColour(180 - 9 * r.Age, r.Red, r.Green, r.Blue));
  EndAtLife(r, 15);
}

void Kind25TintedDot(cEffectRecord& r) {
  if (r.Age == 1) {
    // Rand15() % 220 + 30 keeps each channel in 30..249.
    r.Red = Rand15() % 220 + 30;
    r.Green = Rand15() % 220 + 30;
    r.Blue = Rand15() % 220 + 30;
  }
  Move(r);
  const float a = static_cast<float>(r.Age);
  // The rectangle's left is X − 2 − a and its width 2a + 11, so its centre stays at X + 3.5 while
  // it grows.
  DrawEffectSprite(kAddEffectSet, {110, 43, 24, 24}, {r.X - 2 - a, r.Y - 2 - a, 2 * a + 11, 2 * a + 11},
                   TurnOf(r.Angle), FormulaColour(180 - 3 * r.Age, r.Red, r.Green, r.Blue));
  EndAtLife(r, 20);
}

void Kind29SpinningStar(cEffectRecord& r) {
  TurnSpin(r, 1100);
  Move(r);
  DrawEffectSprite(kAddEffectSet, kStar, {r.X - 21, r.Y - 21, 30, 30}, r.Spin,
                   FormulaColour(255 - 12 * r.Age, 215, 215, 255));
  EndAtLife(r, 20);
}

void Kind33TintedMote(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Alpha = 230;
    RandomTint(r, 0, 190, 20);
  }
  Move(r);
  // Starting from 230 and stepping −7 from age 1, the steps total −210 by age 30, leaving 20.
  r.AddAlpha(-7);
  DrawEffectSprite(kAddEffectSet, {952, 0, 29, 29}, {r.X - 14, r.Y - 14, 29, 29}, TurnOf(r.Angle), RecordColour(r),
                   39767);
  EndAtLife(r, 30);
}

void Kind36Fragment(cEffectRecord& r) {
  TurnSpin(r, 1300);
  // Moves at half its speed, with no change to the stored speed.
  MoveAlong(r, r.Speed / 2);
  // Five frames per picture: ages 0–4 cut at x 0, and age 24 at x 64.
  const float sx = static_cast<float>(16 * (r.Age / 5));
  DrawEffectSprite(kAddEffectSet, {sx, 238, 16, 15}, {r.X - 8, r.Y - 7, 16, 15}, r.Spin,
                   FormulaColour(230 - 8 * r.Age));
  EndAtLife(r, 24);
}

void Kind41StretchingBar(cEffectRecord& r) {
  Move(r);
  // The left edge stays at X − 60 and the width grows by 4 a frame, so the bar stretches to the
  // right only, to 204 at age 36.
  DrawEffectSprite(kAddEffectSet, {79, 405, 121, 28}, {r.X - 60, r.Y - 14, static_cast<float>(4 * r.Age + 60), 14},
                   TurnOf(r.Angle), FormulaColour(150 - 4 * r.Age));
  EndAtLife(r, 36);
}

void Kind47SpinningFlake(cEffectRecord& r) {
  Move(r);
  // The move comes before the spin here, the reverse of kinds 29, 58 and 60.
  TurnSpin(r, 2000);
  DrawEffectSprite(kAddEffectSet, {728, 60, 62, 62}, Centred(r, 2 * r.Age + 30), r.Spin,
                   FormulaColour(250 - 8 * r.Age));
  EndAtLife(r, 30);
}

// Kinds 49 and 51. The alpha formula 50 + 10a passes 255 at age 21; it is held at 255 from there.
void Kind49ShrinkingDot(cEffectRecord& r) {
  Move(r);
  // The corner moves toward the centre by age / 2 while the size shrinks by one, so it reaches 0
  // at age 30.
  const float offset = static_cast<float>(r.Age / 2), size = static_cast<float>(30 - r.Age);
  DrawEffectSprite(kAddEffectSet, kSmallDot, {r.X - 15 + offset, r.Y - 15 + offset, size, size}, TurnOf(r.Angle),
                   FormulaColour(50 + 10 * r.Age));
  EndAtLife(r, 30);
}

void Kind58TumblingChip(cEffectRecord& r) {
  TurnSpin(r, 1300);
  Move(r);
  // Ages 0–4, 5–9 and 10–14 cut at x 1003, 1033 and 1063.
  const float sx = static_cast<float>(1003 + 30 * (r.Age / 5));
  DrawEffectSprite(kAddEffectSet, {sx, 185, 30, 30}, {r.X - 15, r.Y - 15, 30, 30}, r.Spin,
                   FormulaColour(230 - 8 * r.Age));
  EndAtLife(r, 14);
}

void Kind59Bubble(cEffectRecord& r) {
  if (r.Age == 1) r.Alpha = 60;
  TurnSpin(r, 80);
  Move(r);
  // The steps are +5 for ages 1–15 and −5 for ages 16–30, so they cancel: 60 + 75 − 75.
  r.AddAlpha(r.Age <= 15 ? 5 : -5);
  // Four frames per picture: at age 30 the source x is 919 + 80 × 7 = 1479. The 80-pixel picture
  // is drawn at 20.
  const float sx = static_cast<float>(919 + 80 * (r.Age / 4));
  DrawEffectSprite(kAddEffectSet, {sx, 944, 80, 80}, {r.X - 10, r.Y - 10, 20, 20}, r.Spin,
                   RecordAlphaColour(r, 180, 180, 255));
  EndAtLife(r, 30);
}

void Kind60TintedSparkle(cEffectRecord& r) {
  if (r.Age == 1) RandomTint(r, 150, 255);
  TurnSpin(r, 1100);
  Move(r);
  DrawEffectSprite(kAddEffectSet, kSparkle, {r.X - 12, r.Y - 12, 24, 24}, r.Spin,
                   FormulaColour(245 - 15 * r.Age, r.Red, r.Green, r.Blue));
  EndAtLife(r, 14);
}

// Drawn at 8, 12, 16, 20 and 24 pixels over its five frames.
void Kind63GrowingSparkle(cEffectRecord& r) {
  if (r.Age == 1) RandomTint(r, 150, 255);
  // There is no Move here, so the sparkle grows in place.
  r.AuxA = static_cast<float>(4 + 4 * r.Age);
  TurnSpin(r, 1100);
  DrawEffectSprite(kAddEffectSet, kSparkle, CentredF(r, r.AuxA), r.Spin,
                   FormulaColour(245 - 15 * r.Age, r.Red, r.Green, r.Blue));
  EndAtLife(r, 5);
}

void Kind80SlowMote(cEffectRecord& r) {
  if (r.Age == 1) StartMote(r, 0);
  Move(r);
  // Steps of +1 for ages 1–250 and −1 for ages 251–460 total 250 − 210 = 40 by the end.
  r.AddAlpha(r.Age < 251 ? 1 : -1);
  DrawEffectSprite(kAddEffectSet, kMote, {r.X - 9, r.Y - 9, 19, 19}, r.Spin, RecordAlphaColour(r), 42367);
  EndAtLife(r, 460);
}

void Kind93FadingMote(cEffectRecord& r) {
  if (r.Age == 1) StartMote(r, 233);
  Move(r);
  // 233 minus 10 a frame leaves 13 after 22 frames.
  r.AddAlpha(-10);
  DrawEffectSprite(kAddEffectSet, kMote, {r.X - 9, r.Y - 9, 19, 19}, r.Spin, RecordAlphaColour(r), 42367);
  EndAtLife(r, 22);
}

// Animated by the frame counter, so its picture stands still while the game is frozen.
void Kind97FrozenFragment(cEffectRecord& r) {
  TurnSpin(r, 1300);
  MoveAlong(r, r.Speed / 2);
  // The counter runs 2..23 and then starts over, so the picture keeps cycling through its five
  // columns.
  if (r.FrameCounter > 23) r.FrameCounter = 2;
  // A counter below 0 (set by hand) would cut left of the sheet; such a frame is not drawn.
  if (r.FrameCounter >= 0) {
    // 23 / 5 = 4, so the source x never passes 64.
    const float sx = static_cast<float>(16 * (r.FrameCounter / 5));
    DrawEffectSprite(kAddEffectSet, {sx, 238, 16, 15}, {r.X - 8, r.Y - 7, 16, 15}, r.Spin, FormulaColour(230 - r.Age));
  }
  EndAtLife(r, 150);
}
