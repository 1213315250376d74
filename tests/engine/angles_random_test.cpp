// Angle tables and the random generator.
#include "engine/angles_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

TEST(Angles, SineTableEdges) {
  // Angles are 16-bit: 0x10000 is a full turn and 0x4000 a quarter.
  EXPECT_EQ(Cos16(0), 1.0f);
  EXPECT_EQ(Sin16(0x4000), 1.0f);
  // 3.14159274f is the float nearest pi, whose sine is tiny but not zero.
  EXPECT_EQ(Sin16(0x8000), std::sin(3.14159274f));  // the single-precision sine of pi, not 0
  EXPECT_NE(Sin16(0x8000), 0.0f);
  EXPECT_EQ(Sin16(0x10000 + 0x4000), 1.0f);  // only the low 16 bits count
  // -0x4000 keeps its low 16 bits, 0xC000, and the cosine there equals Sin16(0).
  EXPECT_EQ(Cos16(-0x4000), Sin16(0));
}

// Truncates toward zero, then takes the remainder of 65536 keeping the sign. For example, -70000
// gives -4464, and 3e9 − 45776·65536 = 24064. Values past the 64-bit range, NaN and infinities
// give 0. -0x1.fffffep61 is a multiple of 65536, so it also gives 0.
TEST(Angles, TruncatedTurnKeepsTheSignAndBoundsEveryFloat) {
  struct Case { const char* name; float angle; int expected; };
  const float inf = std::numeric_limits<float>::infinity();
  const Case kCases[] = {
      {"plain", 1100.7f, 1100},          {"toward zero", -0.9f, 0},
      {"negative", -1.5f, -1},           {"below minus a turn", -70000.0f, -4464},
      {"a full turn", 65536.0f, 0},      {"past 32 bits", 3e9f, 24064},
      {"huge", 1e10f, 58368},            {"just inside the exact range", -0x1.fffffep61f, 0},
      {"past the 64-bit range", 1e19f, 0}, {"NaN", std::nanf(""), 0},
      {"infinity", inf, 0},              {"minus infinity", -inf, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TruncatedTurn(c.angle), c.expected);
  }
}

// Same reduction, but wrapped into 0..65535: -1 gives 65535, and -70000 gives -4464 + 65536 =
// 61072.
TEST(Angles, TurnOfWrapsEveryFloatIntoATurn) {
  struct Case { const char* name; float angle; int expected; };
  const float inf = std::numeric_limits<float>::infinity();
  const Case kCases[] = {
      {"plain", 1100.7f, 1100},  {"negative", -1.0f, 65535},   {"a full turn", 65536.0f, 0},
      {"huge", 1e10f, 58368},    {"NaN", std::nanf(""), 0},    {"infinity", inf, 0},
      {"minus infinity", -inf, 0}, {"below minus a turn", -70000.0f, 61072},
      {"past the 64-bit range", 1e19f, 0}, {"below it", -3e19f, 0}, {"just inside it", -0x1.fffffep61f, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TurnOf(c.angle), c.expected);
  }
}

TEST(Angles, AtanTableEntries) {
  // The index is a slope times 8192, and entries are in turn units. atan(0.5) is 0.4636 rad, times
  // 65536 / 2π gives 4836; slope 1 gives 8191, one under an eighth of a turn.
  EXPECT_EQ(g_AtanTable[0], 0);
  EXPECT_EQ(g_AtanTable[4096], 4836);
  EXPECT_EQ(g_AtanTable[8192], 8191);
}

// y is the vertical component; the origin counts as straight up (0x4000).
TEST(Angles, Atan2IntCases) {
  struct Case { const char* name; int x, y, expected; };
  const Case kCases[] = {
      {"origin", 0, 0, 0x4000},          {"up the y axis", 0, 5, 0x4000},
      {"down the y axis", 0, -5, 0xC000}, {"minus x axis", -1000, 0, 0x8000},
      {"plus x axis", 7, 0, 0},          {"diagonal", 1000, 1000, 8191},
      {"steep first quadrant", 1, 1000, 0x4000 - g_AtanTable[8]},
      {"second quadrant flat", -1000, 1, 0x8000 - g_AtanTable[8]},
      {"third quadrant diagonal", -1000, -1000, 0x8000 + 8191},
      {"just below +x", 100000, -1, 0x10000},
      {"extreme values", -2147483647 - 1, 1, 0x8000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Atan2Int(c.x, c.y), c.expected);
  }
}

TEST(Angles, Atan2FloatTruncatesTheNumerator) {
  // Whole-valued floats give the same as Atan2Int, per the last two lines.
  EXPECT_EQ(Atan2Float(0.7f, 0.3f), 0);
  EXPECT_EQ(Atan2Float(0.3f, 0.7f), 0x4000);
  EXPECT_EQ(Atan2Float(1000.0f, 1000.0f), Atan2Int(1000, 1000));
  EXPECT_EQ(Atan2Float(-300.0f, 120.0f), Atan2Int(-300, 120));
}

TEST(Random, MatchesThePublishedGenerator) {
  // RandomU32 reproduces std::mt19937 for the same seed over 2000 draws each.
  for (uint32_t seed : {0u, 1u, 5489u, 0xDEADBEEFu}) {
    SCOPED_TRACE(seed);
    SeedRandom(seed);
    std::mt19937 reference(seed);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(RandomU32(), reference());
  }
}

TEST(Random, RangeEdges) {
  SeedRandom(42);
  for (int i = 0; i < 200; ++i) {
    // Equal bounds return that bound, and both ends are inclusive.
    EXPECT_EQ(RandomInt(3, 3), 3);
    EXPECT_EQ(RandomFloat(2.0f, 2.0f), 2.0f);
    int v = RandomInt(-5, 5);
    EXPECT_GE(v, -5);
    EXPECT_LE(v, 5);
    float f = RandomFloat(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
}

// RandomInt is a + (draw / 2) mod (b - a + 1), whatever width the division is done in.
TEST(Random, IntIsTheRemainderOfTheHalvedDraw) {
  struct Case { int a, b; };
  // The spans reach 2^31 and beyond. The halved draw is at most 2^31 − 1, so for those the result
  // is a + halved.
  const Case kCases[] = {{0, 9},           {-5, 5},          {7, 7},
                         {0, 65535},       {1, 2147483647},  {0, 2147483646},
                         {-1, 2147483646}, {-2147483647 - 1, -2}, {-2147483647 - 1, 2147483647}};
  SeedRandom(99);
  std::mt19937 reference(99);
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.a << ".." << c.b);
    // Computed in 64 bits: for the full int range the span is 4294967296.
    const long long span = static_cast<long long>(c.b) - c.a + 1;
    for (int i = 0; i < 300; ++i) {
      const long long halved = reference() / 2;
      ASSERT_EQ(RandomInt(c.a, c.b), static_cast<int>(c.a + halved % span));
    }
  }
}

TEST(Random, EmptyAndOverflowingRangesDoNotDivideByZero) {
  SeedRandom(7);
  // b < a: the span is empty; the result is a instead of a division by zero.
  EXPECT_EQ(RandomInt(5, 4), 5);
  EXPECT_EQ(RandomInt(10, -10), 10);
  // The full int range would overflow b - a + 1 in 32 bits.
  for (int i = 0; i < 100; ++i) {
    int v = RandomInt(-2147483647 - 1, 2147483647);
    (void)v;
  }
  int v = RandomInt(0, 2147483647);
  EXPECT_GE(v, 0);
}

TEST(Random, FormulaOfRandomInt) {
  SeedRandom(99);
  std::mt19937 reference(99);
  for (int i = 0; i < 100; ++i) {
    uint32_t r = reference();
    // For example, r = 25 gives 12 % 11 = 1, so the result is 11.
    EXPECT_EQ(RandomInt(10, 20), 10 + static_cast<int>(r / 2) % 11);
  }
}
