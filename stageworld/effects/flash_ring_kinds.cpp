// Expanding flashes and rings: sprites from the effect sheet (slot 46) that grow with age, most of them in
// place. One function per kind; the kind table names each by its number.
#include "engine/angles_random.h"
#include "engine/image_slots.h"
#include "stageworld/effects/effect_steps.h"
#include "stageworld/effects/sprite_kinds.h"

namespace {

constexpr SpriteRect kRingSource{0, 110, 128, 128};

}  // namespace

void Kind1Flash(cEffectRecord& r) {
  DrawEffectSprite(kAddEffectSet, {864, 128, 160, 160}, Centred(r, 14 * r.Age), 0, FormulaColour(100));
  EndAtLife(r, 15);
}

void Kind5TurningRing(cEffectRecord& r) {
  TurnAngle(r, 600);
  if (r.Age > 5) r.AddAlpha(-40);
  DrawEffectSprite(kAddEffectSet, kRingSource, Centred(r, 12 * r.Age + 8), TurnOf(r.Angle), RecordAlphaColour(r));
  EndAtLife(r, 10);
}

// Seven frames of four ages each over its 24 ages.
void Kind6Burst(cEffectRecord& r) {
  const float sx = static_cast<float>(257 + 128 * (r.Age / 4));
  DrawEffectSprite(kAddEffectSet, {sx, 288, 128, 128}, Centred(r, 128), 0, FormulaColour(255));
  EndAtLife(r, 24);
}

void Kind9WideRing(cEffectRecord& r) {
  TurnAngle(r, 600);
  DrawEffectSprite(kAddEffectSet, kRingSource, Centred(r, 20 * r.Age + 10), TurnOf(r.Angle),
                   FormulaColour(255 - 8 * r.Age));
  EndAtLife(r, 30);
}

void Kind18FlatRing(cEffectRecord& r) {
  const float a = static_cast<float>(r.Age);
  const SpriteRect destination{r.X - 6 - 5 * a, r.Y - 6 - a, 10 * a + 12, a + 12};
  DrawEffectSprite(kAddEffectSet, kRingSource, destination, TurnOf(r.Angle), FormulaColour(253 - 12 * r.Age), 40267);
  EndAtLife(r, 10);
}

void Kind35SoftRing(cEffectRecord& r) {
  DrawEffectSprite(kAddEffectSet, {128, 130, 132, 132}, Centred(r, 10 * r.Age + 6), 0, FormulaColour(230 - 10 * r.Age));
  EndAtLife(r, 16);
}

void Kind38SmallRing(cEffectRecord& r) {
  TurnAngle(r, 600);
  DrawEffectSprite(kAddEffectSet, kRingSource, Centred(r, 4 * r.Age + 10), TurnOf(r.Angle),
                   FormulaColour(255 - 11 * r.Age));
  EndAtLife(r, 20);
}

void Kind42Star(cEffectRecord& r) {
  TurnAngle(r, -800);
  const int alpha = r.Age <= 10 ? 15 * r.Age : 300 - 15 * r.Age;
  DrawEffectSprite(kAddEffectSet, {390, 93, 92, 92}, Centred(r, 6 * r.Age + 10), TurnOf(r.Angle), FormulaColour(alpha));
  EndAtLife(r, 20);
}

void Kind43MovingBurst(cEffectRecord& r) {
  Move(r);
  DrawEffectSprite(kAddEffectSet, {597, 61, 130, 130}, Centred(r, 18 * r.Age + 20), TurnOf(r.Angle),
                   FormulaColour(240 - 14 * r.Age));
  EndAtLife(r, 15);
}

void Kind44RisingBurst(cEffectRecord& r) {
  r.X += Cos16(TurnOf(r.Angle)) * r.Speed;
  const float a = static_cast<float>(r.Age);
  const SpriteRect destination{r.X - 10 - 4 * a, r.Y - 10 - 23 * a, 8 * a + 20, 23 * a + 20};
  DrawEffectSprite(kAddEffectSet, {597, 61, 130, 65}, destination, TurnOf(r.Angle), FormulaColour(240 - 14 * r.Age));
  EndAtLife(r, 15);
}

void Kind54Glow(cEffectRecord& r) {
  const int alpha = r.Age <= 50 ? 4 * r.Age : 4 * (100 - r.Age);
  DrawEffectSprite(kAddEffectSet, {550, 191, 100, 100}, {r.X - 125, r.Y - 120, 250, 250}, 0, FormulaColour(alpha));
  EndAtLife(r, 100);
}

void Kind62DriftingPuff(cEffectRecord& r) {
  TurnSpin(r, -700);
  Move(r);
  DrawEffectSprite(kAddEffectSet, {550, 317, 50, 50}, Centred(r, 2 * r.Age + 50), r.Spin,
                   FormulaColour(245 - 4 * r.Age));
  EndAtLife(r, 60);
}

// Kinds 64 and 65.
void Kind64SpinningRing(cEffectRecord& r) {
  if (r.Age == 1) r.Alpha = 250;
  TurnSpin(r, 1400);
  r.AddAlpha(-8);
  DrawEffectSprite(kAddEffectSet, kRingSource, Centred(r, 20 * r.Age + 128), r.Spin, RecordAlphaColour(r));
  EndAtLife(r, 30);
}

void Kind69Pillar(cEffectRecord& r) {
  const float a = static_cast<float>(r.Age);
  const SpriteRect destination{r.X - 10 - 2 * a, r.Y - 10 - 4 * a, 4 * a + 9, 8 * a + 21};
  DrawEffectSprite(kAddEffectSet, {932, 408, 91, 210}, destination, TurnOf(r.Angle), FormulaColour(240 - 14 * r.Age));
  EndAtLife(r, 15);
}

void Kind81TintedBurst(cEffectRecord& r) {
  if (r.Age == 1) {
    r.Spin = RandomInt(0, 65535);
    r.Alpha = 255;
    RandomTint(r, 120, 255);
  }
  Move(r);
  r.AddAlpha(-40);
  TurnSpin(r, -500);
  DrawEffectSprite(kAddEffectSet, {1188, 0, 132, 132}, Centred(r, 16 * r.Age + 30), r.Spin, RecordColour(r));
  EndAtLife(r, 6);
}

// Grows by the spawn's sub-kind value each frame; its size offset (aux A) and end age (aux B) are read as
// the record holds them: only scripts and the checkpoint spawn it.
void Kind85CheckpointRing(cEffectRecord& r) {
  const int growth = IndexOf(r.SubKindValue);
  if (r.Age == 1) {
    r.Alpha = 255;
    r.HalfWidth = growth;
  }
  // In 64 bits and saturated: a huge sub-kind value must not overflow the half width.
  const long long grown = static_cast<long long>(r.HalfWidth) + growth;
  r.HalfWidth = grown > 0x7FFFFFFF ? 0x7FFFFFFF : grown < -0x7FFFFFFF ? -0x7FFFFFFF : static_cast<int>(grown);
  if (r.Age >= r.AuxB - 7) r.AddAlpha(-30);
  const float size = 2.0f * static_cast<float>(r.HalfWidth) + r.AuxA;
  DrawEffectSprite(kAddEffectSet, {1024, 345, 230, 230}, CentredF(r, size), r.Spin, RecordAlphaColour(r));
  // A NaN end age ends the record at once rather than never.
  if (!(static_cast<float>(r.Age) < r.AuxB)) r.Kill();
}

void Kind156Glint(cEffectRecord& r) {
  if (r.Age == 1) r.Spin = RandomInt(0, 65536);
  const float a = static_cast<float>(r.Age);
  DrawEffectSprite(kAddEffectSet, {864, 128, 160, 160}, {r.X - 3 * a, r.Y - 3 * a, 4 * a, 2 * a}, r.Spin,
                   RecordAlphaColour(r));
  EndAtLife(r, 10);
}
