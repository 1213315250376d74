// Steps the effect kinds share; see effect_steps.h.
#include "stageworld/effects/effect_steps.h"

#include "engine/angles_random.h"
#include "engine/argb.h"
#include "stageworld/checked_convert.h"

namespace {

// The effects' own random sequence; its start value lives here, and ResetRand15 brings it back.
struct Rand15Sequence {
  // ResetRand15 assigns a value-initialised Rand15Sequence, which restores this 1, so the start
  // value is written only here.
  uint32_t state = 1;
} rand15;

}  // namespace

// The float angle goes through TurnOf to an integer turn, and its sum with the delta is taken in
// long long before wrapping.
void TurnAngle(cEffectRecord& record, long long delta) {
  record.Angle = static_cast<float>(WrapTurn(TurnOf(record.Angle) + delta));
}

void TurnSpin(cEffectRecord& record, long long delta) { record.Spin = WrapTurn(record.Spin + delta); }

int IndexOf(float value) { return TruncateToInt(value); }

// These are three separate draws, so reordering them changes which tint a given random state
// yields.
void RandomTint(cEffectRecord& record, int low, int high, int offset) {
  record.Red = RandomInt(low, high) + offset;
  record.Green = RandomInt(low, high) + offset;
  record.Blue = RandomInt(low, high) + offset;
}

void MoveAlong(cEffectRecord& record, float step) {
  const int turn = TurnOf(record.Angle);
  record.Y += Sin16(turn) * step;
  record.X += Cos16(turn) * step;
}

// Example: 240 - 14 x 20 = -40 packs as alpha 0, and 300 packs as 255.
uint32_t FormulaColour(int alpha, int red, int green, int blue) {
  const int clamped = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
  return PackArgb(clamped, red, green, blue);
}

uint32_t RecordColour(const cEffectRecord& record) {
  return PackArgb(record.Alpha, record.Red, record.Green, record.Blue);
}

uint32_t RecordAlphaColour(const cEffectRecord& record, int red, int green, int blue) {
  return PackArgb(record.Alpha, red, green, blue);
}

// Example: size 7 gives half 3, so the square spans x - 3 to x + 4.
SpriteRect Centred(const cEffectRecord& record, int size) {
  const float half = static_cast<float>(size / 2);
  return SpriteRect{record.X - half, record.Y - half, static_cast<float>(size), static_cast<float>(size)};
}

SpriteRect CentredF(const cEffectRecord& record, float size) {
  return SpriteRect{record.X - size / 2, record.Y - size / 2, size, size};
}

void DrawEffectSprite(int slot, const SpriteRect& source, const SpriteRect& destination, int rotation,
                      uint32_t colour, uint16_t priority) {
  DrawImageEx(slot, source, destination, priority, rotation, 0.5f, 0.5f, colour, 0);
}

// With life 30, the kill comes on the frame the age reaches 30, after any draw the kind made that
// frame.
bool EndAtLife(cEffectRecord& record, int life) {
  if (record.Age < life) return false;
  record.Kill();
  return true;
}

void ApplyAlphaStepRule(cEffectRecord& record) {
  if (record.AlphaStep != 0) {
    record.AddAlpha(record.AlphaStep);
  } else if (record.Parameter < 1) {
    if (record.Age >= 21) record.AddAlpha(-5);
  } else if (record.Age > record.Parameter - 20) {
    record.AddAlpha(-10);
  }
}

bool EndByLifeRule(cEffectRecord& record, int n) {
  if (record.Parameter < 0) return false;
  // Example with n 40: parameter 0 ends at age 40, and parameter 25 ends at age 25.
  return EndAtLife(record, record.Parameter == 0 ? n : record.Parameter);
}

int Rand15() {
  // Unsigned arithmetic wraps mod 2^32; from the start state 1, the first call gives 2745024, and
  // 2745024 >> 16 = 41.
  rand15.state = rand15.state * 214013u + 2531011u;
  return static_cast<int>((rand15.state >> 16) & 0x7FFFu);
}

void SeedRand15(uint32_t seed) { rand15.state = seed; }

void ResetRand15() { rand15 = {}; }
