// The pixel-to-cell rule, the checked grid access and the checked float-to-integer conversion.
#include "stageworld/stage_play_state.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "board_print.h"
#include "stageworld/checked_convert.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The state is reset on both ends, so a grid filled by one test is not seen by the next.
class StagePlayStateTest : public ::testing::Test {
 protected:
  void SetUp() override { InitStagePlayState(); }
  void TearDown() override { InitStagePlayState(); }
};

}  // namespace

// A cell is (p − 100) / 80, truncated: 180 → 1, and 1059 → 959 / 80 = 11.99 → 11. Anything outside
// 100–1059, NaN or infinite gives 0, which looks the same as cell 0.
TEST(PixelToCell, Boundaries) {
  struct Case { const char* name; float p; int expectedCell; };
  const Case kCases[] = {
      {"left edge", 100, 0},          {"second cell", 180, 1},         {"last pixel of cell 0", 179.99f, 0},
      {"last column", 1059, 11},      {"right of the board", 1060, 0}, {"left of the board", 99.9f, 0},
      {"negative", -500, 0},          {"far right", 1e9f, 0},          {"NaN", kNaN, 0},
      {"infinity", kInf, 0},          {"minus infinity", -kInf, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PixelToCell(c.p), c.expectedCell);
  }
}

// Index 30 is one past the last cell, 29. Out-of-range reads give 0 and writes change nothing. The
// final checks show that (29, 29) is writable and that the first index is the column.
TEST_F(StagePlayStateTest, GridAccessOutsideTheGridReadsZeroAndWritesNothing) {
  for (int c = 0; c < kGridSize; ++c)
    for (int r = 0; r < kGridSize; ++r) g_OccupancyGrid[c][r] = 1;
  const int kOutside[][2] = {{-1, 0}, {0, -1}, {30, 0}, {0, 30}, {INT_MIN, 5}, {5, INT_MAX}};
  for (const auto& cell : kOutside) {
    SCOPED_TRACE(testing::Message() << cell[0] << "," << cell[1]);
    EXPECT_EQ(GridCellAt(cell[0], cell[1]), 0);
    SetGridCell(cell[0], cell[1], 7);
  }
  EXPECT_EQ(WholeGrid(), FilledBoard('#'));
  SetGridCell(29, 29, 0);
  EXPECT_EQ(WholeGrid(), WithCell(FilledBoard('#'), 29, 29, '.'));
  EXPECT_EQ(GridCellAt(0, 29), 1);
}

// On the board, (380, 300) gives 280 / 80 → 3 and 200 / 80 → 2. Off the board, the function
// returns false and leaves both outputs at their preset −1.
TEST(BoardCellOfPoint, OnlyWherePixelToCellsFormulaApplies) {
  struct Case { const char* name; float x, y; bool onBoard; int column, row; };
  const Case kCases[] = {
      {"top-left cell", 100, 100, true, 0, 0},     {"bottom-right of the grid's reach", 1059, 1059, true, 11, 11},
      {"board cell (3, 2)", 380, 300, true, 3, 2}, {"left of the board", 99, 300, false, -1, -1},
      {"below the reach", 300, 1060, false, -1, -1}, {"tool column", 1160, 887, false, -1, -1},
      {"NaN", kNaN, 300, false, -1, -1},           {"infinity", 300, kInf, false, -1, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int column = -1, row = -1;
    EXPECT_EQ(BoardCellOfPoint(c.x, c.y, &column, &row), c.onBoard);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(row, c.row);
  }
}

// Values are truncated toward zero and clamped to the type's range, and NaN becomes 0. The int16
// and unsigned forms follow the same rule, so −2.9 gives an unsigned 0.
TEST(TruncateToInt, TruncatesSaturatesAndMapsNaNToZero) {
  struct Case { const char* name; double value; int expected; };
  const Case kCases[] = {
      {"positive fraction", 2.9, 2},          {"negative fraction", -2.9, -2},
      {"largest int", 2147483647.0, INT_MAX}, {"above int", 3e9, INT_MAX},
      {"below int", -3e9, INT_MIN},           {"smallest int", -2147483648.0, INT_MIN},
      {"infinity", HUGE_VAL, INT_MAX},        {"minus infinity", -HUGE_VAL, INT_MIN},
      {"NaN", std::nan(""), 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TruncateToInt(c.value), c.expected);
  }
  EXPECT_EQ(TruncateToInt16(40000.0), 32767);
  EXPECT_EQ(TruncateToInt16(-40000.0), -32768);
  EXPECT_EQ(TruncateToInt16(-7.5), -7);
  EXPECT_EQ(TruncateToInt16(std::nan("")), 0);
  EXPECT_EQ(TruncateToUnsigned(2.9), 2u);
  EXPECT_EQ(TruncateToUnsigned(4294967295.0), UINT_MAX);
  EXPECT_EQ(TruncateToUnsigned(5e9), UINT_MAX);
  EXPECT_EQ(TruncateToUnsigned(-2.9), 0u);
  EXPECT_EQ(TruncateToUnsigned(std::nan("")), 0u);
}
