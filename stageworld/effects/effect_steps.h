// Steps the effect kinds share: the checked conversions of record values, motion along the angle, the
// sprite draw, the alpha-step and life rules, and r15, the game's second random generator.
// Record arithmetic stays in single precision, as the kinds have always computed it.
#pragma once

#include <cstdint>

#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "stageworld/cEffectRecord.h"

inline constexpr uint16_t kEffectPriority = 38767;

// Adds a turn delta to the float angle field, wrapped the same way.
void TurnAngle(cEffectRecord& record, long long delta);
void TurnSpin(cEffectRecord& record, long long delta);
// A record value used as a count or an index: truncated, NaN gives 0, the int range saturates.
int IndexOf(float value);

// red, green, blue := RandomInt(low, high) + offset each, drawn in that order.
void RandomTint(cEffectRecord& record, int low, int high, int offset = 0);

// y += Sin16(angle) x step, x += Cos16(angle) x step.
void MoveAlong(cEffectRecord& record, float step);
inline void Move(cEffectRecord& record) { MoveAlong(record, record.Speed); }

// A formula alpha kept within 0..255 before packing (the record's alpha is packed as it stands).
uint32_t FormulaColour(int alpha, int red = 255, int green = 255, int blue = 255);
uint32_t RecordColour(const cEffectRecord& record);  // record alpha and tint
uint32_t RecordAlphaColour(const cEffectRecord& record, int red = 255, int green = 255, int blue = 255);

// The square (x - n/2, y - n/2, n, n): integer halving for an integer size, exact for a float size.
SpriteRect Centred(const cEffectRecord& record, int size);
SpriteRect CentredF(const cEffectRecord& record, float size);

// One whole-image sprite from an image slot, centre 0.5/0.5, no flip.
void DrawEffectSprite(int slot, const SpriteRect& source, const SpriteRect& destination, int rotation,
                      uint32_t colour, uint16_t priority = kEffectPriority);

// Kills the record when its age has reached `life`; true when it did.
bool EndAtLife(cEffectRecord& record, int life);
// The alpha-step rule: the record's alpha step when not 0; else, with a parameter below 1, -5 a frame from
// age 21; else -10 a frame once the age exceeds parameter - 20.
void ApplyAlphaStepRule(cEffectRecord& record);
// The life rule with N: parameter 0 lives N frames, 1 or more lives `parameter` frames, negative forever.
bool EndByLifeRule(cEffectRecord& record, int n);

// r15: x := x * 214013 + 2531011 (mod 2^32), value (x >> 16) & 0x7FFF; starts from 1.
int Rand15();
void SeedRand15(uint32_t seed);
void ResetRand15();  // the sequence from its start, as every stage begins
