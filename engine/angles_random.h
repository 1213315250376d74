// Angles in 16-bit turns (65,536 units a circle, 0 along +x, 0x4000 along +y) from fixed tables, and the
// game's one MT19937 random generator.
#pragma once

#include <cmath>
#include <cstdint>

extern const float* const g_SinTable;   // 65,536 entries
extern const int* const g_AtanTable;    // 8,193 entries
extern uint32_t g_Mt[624];
extern int g_MtIndex;

// Inline: the effects, bullets and movers look angles up thousands of times a frame.
inline float Sin16(int angle) { return g_SinTable[static_cast<uint32_t>(angle) & 0xFFFF]; }
inline float Cos16(int angle) { return g_SinTable[(static_cast<uint32_t>(angle) + 0x4000) & 0xFFFF]; }
// A float angle in turn units, truncated toward zero and reduced modulo 65,536 keeping its sign
// (-65,535..65,535), as fmod reduces; NaN and infinities give 0. Its low 16 bits index the sine table.
inline int TruncatedTurn(float angle) {
  // Below 2^62 the truncation to 64 bits is exact, and % keeps the dividend's sign as fmod does.
  if (std::fabs(angle) < 0x1p62f) return static_cast<int>(static_cast<long long>(angle) % 65536);
  if (!std::isfinite(angle)) return 0;
  // fmod keeps the integer part exact for any float, so huge angles wrap instead of saturating.
  return static_cast<int>(std::fmod(std::trunc(static_cast<double>(angle)), 65536.0));
}
// An accumulated turn (spin, angle) wrapped into 0..65535, so long-lived values never overflow.
inline int WrapTurn(long long turn) { return static_cast<int>(static_cast<unsigned long long>(turn) & 0xFFFFu); }
// A float angle as a 16-bit turn: truncated toward zero, then taken modulo 65,536 (0..65535). NaN and
// infinities give 0, so a script's bad value cannot reach an undefined conversion.
inline int TurnOf(float angle) { return WrapTurn(TruncatedTurn(angle)); }
int Atan2Int(int x, int y);
int Atan2Float(float x, float y);

void SeedRandom(uint32_t seed);
// Makes the next 624 states, first seeding with the published default if the generator never was seeded.
void RefillRandomState();
// Inline: the effects draw random numbers over a thousand times a frame.
inline uint32_t RandomU32() {
  if (g_MtIndex >= 624) [[unlikely]] RefillRandomState();
  uint32_t y = g_Mt[g_MtIndex++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}
int RandomInt(int a, int b);
float RandomFloat(float a, float b);
