// Angles in 16-bit turns (65,536 units a circle, 0 along +x, 0x4000 along +y) from fixed tables, and the
// game's one MT19937 random generator.
#pragma once

#include <cstdint>

extern const float* const g_SinTable;   // 65,536 entries
extern const int* const g_AtanTable;    // 8,193 entries
extern uint32_t g_Mt[624];
extern int g_MtIndex;

// Inline: the effects, bullets and movers look angles up thousands of times a frame.
inline float Sin16(int angle) { return g_SinTable[static_cast<uint32_t>(angle) & 0xFFFF]; }
inline float Cos16(int angle) { return g_SinTable[(static_cast<uint32_t>(angle) + 0x4000) & 0xFFFF]; }
int Atan2Int(int x, int y);
int Atan2Float(float x, float y);

void SeedRandom(uint32_t seed);
uint32_t RandomU32();
int RandomInt(int a, int b);
float RandomFloat(float a, float b);
