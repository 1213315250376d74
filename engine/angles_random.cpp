// Sine and arc-tangent tables in 16-bit turn units, and the MT19937 generator behind every random number.
#include "engine/angles_random.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kSinEntries = 65536;
constexpr int kAtanSteps = 8192;
constexpr float kPiSingle = 3.14159274f;

struct AngleTables {
  float sine[kSinEntries];
  int atan[kAtanSteps + 1];
  AngleTables() {
    // Single precision on purpose: the same inputs must give the same angles on every machine.
    const float step = kPiSingle / 32768.0f;
    for (int i = 0; i < kSinEntries; ++i) sine[i] = std::sin(static_cast<float>(i) * step);
    for (int k = 0; k <= kAtanSteps; ++k)
      atan[k] = static_cast<int>(std::atan(k / 8192.0) * 32768.0 / static_cast<double>(kPiSingle));
  }
};

const AngleTables& Tables() {
  static const AngleTables tables;
  return tables;
}

// The quadrant analysis shared by both arc-tangents; index(n, d) gives the table index for |n| <= |d|.
template <class T, class IndexFn>
int Atan2Quadrants(T x, T y, IndexFn index) {
  if (x == 0) return y < 0 ? 0xC000 : 0x4000;
  if (y == 0) return x < 0 ? 0x8000 : 0;
  const int* t = g_AtanTable;
  T ax = x < 0 ? -x : x;
  T ay = y < 0 ? -y : y;
  bool steep = ax < ay;
  int a = steep ? t[index(ax, ay)] : t[index(ay, ax)];
  if (x > 0 && y > 0) return steep ? 0x4000 - a : a;
  if (x < 0 && y > 0) return steep ? 0x4000 + a : 0x8000 - a;
  if (x < 0 && y < 0) return steep ? 0xC000 - a : 0x8000 + a;
  return steep ? 0xC000 + a : 0x10000 - a;
}

}  // namespace

const float* const g_SinTable = Tables().sine;
const int* const g_AtanTable = Tables().atan;

uint32_t g_Mt[624];
int g_MtIndex = 625;  // above 624: not seeded yet; the first draw seeds with the published default

int Atan2Int(int x, int y) {
  // 64-bit so that |INT_MIN| and n x 8192 cannot overflow.
  return Atan2Quadrants<long long>(x, y, [](long long n, long long d) {
    return static_cast<int>(n * kAtanSteps / d);
  });
}

int Atan2Float(float x, float y) {
  return Atan2Quadrants<float>(x, y, [](float n, float d) {
    return static_cast<int>(std::trunc(n) * 8192.0f / d);
  });
}

void SeedRandom(uint32_t seed) {
  g_Mt[0] = seed;
  for (uint32_t i = 1; i < 624; ++i) g_Mt[i] = 1812433253u * (g_Mt[i - 1] ^ (g_Mt[i - 1] >> 30)) + i;
  g_MtIndex = 624;
}

namespace {

inline uint32_t Twist(uint32_t upper, uint32_t lower, uint32_t far) {
  const uint32_t y = (upper & 0x80000000u) | (lower & 0x7FFFFFFFu);
  return far ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
}

// The next 624 states. Entry i takes entries i + 1 and i + 397 around the ring; the loops are split where
// those wrap, so no index is reduced modulo 624.
[[gnu::noinline]] void RefillRandom() {
  int i = 0;
  for (; i < 624 - 397; ++i) g_Mt[i] = Twist(g_Mt[i], g_Mt[i + 1], g_Mt[i + 397]);
  for (; i < 623; ++i) g_Mt[i] = Twist(g_Mt[i], g_Mt[i + 1], g_Mt[i + 397 - 624]);
  g_Mt[623] = Twist(g_Mt[623], g_Mt[0], g_Mt[396]);
  g_MtIndex = 0;
}

}  // namespace

void RefillRandomState() {
  if (g_MtIndex > 624) SeedRandom(5489u);
  RefillRandom();
}

int RandomInt(int a, int b) {
  const int halved = static_cast<int>(RandomU32() / 2);
  // The span is taken in 64 bits: an empty range (b < a) or one wider than INT_MAX must not divide by
  // zero or overflow. An empty range gives a.
  const long long span = static_cast<long long>(b) - a + 1;
  if (span <= 0) return a;
  // A span of 2^31 or more is above every halved draw, which is then its own remainder; any smaller span
  // divides in 32 bits, which is several times quicker than a 64-bit division and gives the same remainder.
  if (span > 0x7FFFFFFF) return static_cast<int>(a + static_cast<long long>(halved));
  return static_cast<int>(a + static_cast<long long>(static_cast<uint32_t>(halved) % static_cast<uint32_t>(span)));
}

float RandomFloat(float a, float b) {
  float unit = static_cast<float>(RandomU32() % 100000001u) / 100000000.0f;
  return a + unit * (b - a);
}
