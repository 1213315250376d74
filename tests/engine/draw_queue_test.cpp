// The sprite queue: which calls queue nothing, the order of the sort, and the blend-kind table.
#include "engine/draw_queue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/dot_tables.h"
#include "engine/image_set.h"
#include "kit/dx_graphics.h"

namespace {

// Handle numbers that queueing never looks behind; only execution talks to the kit.
stImageSet WholeImageSet() {
  // A set with one handle and no cell table, so the cell tests treat it as a whole image that
  // accepts only cell 0.
  stImageSet set;
  set.Handles = {900001};
  return set;
}

// The queue state and the global image-set table are reset before and after each test, so no test
// sees commands or sets left by another.
class DrawQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDrawQueueState();
    g_ImageSets.clear();
  }
  void TearDown() override {
    ResetDrawQueueState();
    g_ImageSets.clear();
  }
};

// These are valid 32-by-32 rectangles. Each rejection case changes one field of one of them, so
// that field alone decides the outcome.
const SpriteRect kSource{0, 0, 32, 32};
const SpriteRect kDestination{100, 100, 32, 32};

}  // namespace

// Each case draws through DrawImageOfSetEx and checks whether exactly one command was queued.
// Alpha is the top byte of the colour: 0x00FFFFFF is dropped, while 0x01000000, nearly transparent
// black, still queues. Source width and height must be positive, and so must the destination
// height. A destination width of 0 or -32 still queues.
TEST_F(DrawQueueTest, WholeImageRejection) {
  stImageSet full = WholeImageSet();
  stImageSet empty;
  empty.Handles.clear();
  struct Case { const char* name; stImageSet* set; SpriteRect source, destination; uint32_t color; bool queued; };
  const Case kCases[] = {
      {"ordinary sprite", &full, kSource, kDestination, 0xFFFFFFFF, true},
      {"alpha 0", &full, kSource, kDestination, 0x00FFFFFF, false},
      {"alpha 1, black", &full, kSource, kDestination, 0x01000000, true},
      {"set without handles", &empty, kSource, kDestination, 0xFFFFFFFF, false},
      {"null set", nullptr, kSource, kDestination, 0xFFFFFFFF, false},
      {"source width 0", &full, {0, 0, 0, 32}, kDestination, 0xFFFFFFFF, false},
      {"source height negative", &full, {0, 0, 32, -1}, kDestination, 0xFFFFFFFF, false},
      {"destination height 0", &full, kSource, {0, 0, 32, 0}, 0xFFFFFFFF, false},
      {"destination width 0 is queued", &full, kSource, {0, 0, 0, 32}, 0xFFFFFFFF, true},
      {"destination width negative is queued", &full, kSource, {0, 0, -32, 32}, 0xFFFFFFFF, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The queue is reset for each case, so the size check counts only this case's command.
    ResetDrawQueueState();
    DrawImageOfSetEx(c.set, c.source, c.destination, 0x8000, 0, 0.5f, 0.5f, c.color, 0);
    EXPECT_EQ(g_DrawQueue.size(), c.queued ? 1u : 0u);
  }
}

// The sheet has three handles but its table has only two cells, and cell 2 is refused, so the
// bound comes from the cell table, not the handle list. A set without a cell table accepts only
// cell 0. The -1 handles are never read, because nothing is executed.
TEST_F(DrawQueueTest, CellRejection) {
  stSpriteSheetTable table;
  table.Cells.resize(2);
  stImageSet sheet;
  sheet.Handles = {-1, -1, -1};  // three handles, but the table has two cells
  sheet.CellTable = &table;
  stImageSet whole = WholeImageSet();
  struct Case { const char* name; stImageSet* set; int cell; uint32_t color; bool queued; };
  const Case kCases[] = {
      {"first cell", &sheet, 0, 0xFFFFFFFF, true},
      {"last cell of the table", &sheet, 1, 0xFFFFFFFF, true},
      {"past the table though below the handles", &sheet, 2, 0xFFFFFFFF, false},
      {"negative cell", &sheet, -1, 0xFFFFFFFF, false},
      {"alpha 0", &sheet, 0, 0x00FFFFFF, false},
      {"whole image, cell 0", &whole, 0, 0xFFFFFFFF, true},
      {"whole image, cell 1", &whole, 1, 0xFFFFFFFF, false},
      {"null set", nullptr, 0, 0xFFFFFFFF, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetDrawQueueState();
    DrawCellOfSetEx(c.set, c.cell, 10, 20, 0x8000, 0, 0, 0.5f, 0.5f, 1, 1, c.color, 0, false, 0, 0, 1, 1);
    EXPECT_EQ(g_DrawQueue.size(), c.queued ? 1u : 0u);
  }
}

// Index-based calls look the set up in g_ImageSets. Slot 0 is default-constructed, slot 2 is
// empty, and 7 and -1 fall outside the three slots, so none of the first four calls queues
// anything.
TEST_F(DrawQueueTest, SlotsByIndex) {
  g_ImageSets.resize(3);
  g_ImageSets[1] = WholeImageSet();
  DrawImage(0, kSource, kDestination, 0x8000, 0xFFFFFFFF);   // a slot nothing filled
  DrawImage(7, kSource, kDestination, 0x8000, 0xFFFFFFFF);   // past the table
  DrawImage(-1, kSource, kDestination, 0x8000, 0xFFFFFFFF);
  DrawCell(2, 0, 0, 0, 0x8000, 0, 1, 1, 0xFFFFFFFF, 0, false, 0, 0, 1, 1);
  EXPECT_TRUE(g_DrawQueue.empty());
  DrawImage(1, kSource, kDestination, 0x8000, 0xFFFFFFFF);
  DrawCellEx(1, 0, 5, 6, 0x9000, 100, 1, 0.5f, 0.5f, 2, 3, 0x80FFFFFF, 0, true, 0.1f, 0, 1, 1);
  ASSERT_EQ(g_DrawQueue.size(), 2u);
  // The command points at the table's own element, so the comparison is by address.
  EXPECT_EQ(g_DrawQueue[0].ImageSet, &g_ImageSets[1]);
  EXPECT_EQ(g_DrawQueue[0].Image.Angle, 0);
  // Each checked field is tied to one argument position of DrawCellEx: 100 is the angle, the 1
  // after it the flip, true the centring, 3 the Y scale and 0.1 the left clip.
  const SheetCellBody& cell = g_DrawQueue[1].Cell;
  EXPECT_EQ(g_DrawQueue[1].Type, kDrawSheetCell);
  EXPECT_EQ(cell.Angle, 100);
  EXPECT_EQ(cell.Flip, 1);
  EXPECT_EQ(cell.Centered, 1);
  EXPECT_FLOAT_EQ(cell.ScaleY, 3);
  EXPECT_FLOAT_EQ(cell.ClipLeft, 0.1f);
}

// Worked order: 0xFFFF (id 3), 0x8000 (9) and 0x7FFF (8) come first. Priority 200 follows as 1 and
// 5 with tie flag 0, in queue order, then 4 with flag 1. Priority 100 keeps queue order 0, 2, 7,
// and priority 0 (id 6) comes last.
TEST_F(DrawQueueTest, SortIsStableWithHigherPriorityFirst) {
  stImageSet set = WholeImageSet();
  // (priority, tie flag, id): ids are carried in the destination x.
  struct Entry { uint16_t priority; uint8_t tie; int id; };
  const Entry kQueued[] = {{100, 0, 0}, {200, 0, 1}, {100, 0, 2}, {0xFFFF, 0, 3}, {200, 1, 4},
                           {200, 0, 5}, {0, 0, 6},   {100, 0, 7}, {0x7FFF, 0, 8}, {0x8000, 0, 9}};
  const int kExpected[] = {3, 9, 8, 1, 5, 4, 0, 2, 7, 6};
  for (const Entry& e : kQueued) {
    DrawImageOfSet(&set, kSource, {float(e.id), 0, 1, 1}, e.priority, 0xFFFFFFFF, 0);
    // The tie flag is not a draw argument, so it is written into the command just queued.
    g_DrawQueue.back().TieFlag = e.tie;
  }
  SortDrawQueue();
  ASSERT_EQ(DrawOrder().size(), 10u);
  for (size_t i = 0; i < 10; ++i)
    EXPECT_EQ(int(g_DrawQueue[DrawOrder()[i]].Image.Destination.x), kExpected[i]) << "at " << i;
}

// Larger queues against a stable sort, with priority spreads that need both radix passes, one of them or
// neither: queue order among equals must hold in every case.
TEST_F(DrawQueueTest, LargeSortMatchesStableSort) {
  struct Case { const char* name; uint16_t base; uint32_t spread, step; bool ties; };
  const Case kCases[] = {
      {"wide: both digits differ", 0x7FFF, 40, 1, true},
      {"low digit only", 0x1000, 100, 1, true},
      {"high digit only", 0x2000, 30, 256, false},
      {"one priority, no ties: no pass", 0x4000, 1, 1, false},
      {"every priority", 0, 65536, 1, true},
  };
  stImageSet set = WholeImageSet();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetDrawQueueState();
    std::vector<std::pair<uint32_t, int>> expected;
    uint32_t seed = 12345;
    for (int i = 0; i < 3001; ++i) {
      // A fixed linear congruential sequence, so every run queues the same priorities and tie
      // flags.
      seed = seed * 1103515245u + 12345u;
      // Priorities are the base plus a multiple of step. Step 256 from 0x2000 changes only the
      // high byte, and 0x1000 plus 0..99 changes only the low byte. 0x7FFF plus 0..39 crosses into
      // 0x8000, so both bytes change.
      const uint16_t priority = uint16_t(c.base + (seed >> 8) % c.spread * c.step);
      DrawImageOfSet(&set, kSource, {float(i), 0, 1, 1}, priority, 0xFFFFFFFF, 0);
      g_DrawQueue.back().TieFlag = c.ties ? uint8_t(seed >> 4 & 1) : 0;
      // Key: priority, then tie flag 0 before 1.
      expected.push_back({uint32_t(priority * 2 + 1 - g_DrawQueue.back().TieFlag), i});
    }
    // The reference sorts descending by key with std::stable_sort, which keeps queue order among
    // equal keys; the engine's order must match it entry for entry.
    std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first > b.first; });
    SortDrawQueue();
    const std::vector<uint32_t>& order = DrawOrder();
    ASSERT_EQ(order.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(int(g_DrawQueue[order[i]].Image.Destination.x), expected[i].second) << "at " << i;
    }
  }
}

// The order names the commands it sorted: commands queued after the sort follow it in queue order, and a
// queue emptied and refilled since (even to more commands) is drawn in queue order, never by that order.
TEST_F(DrawQueueTest, DrawOrderAfterTheQueueChanges) {
  stImageSet set = WholeImageSet();
  auto queue = [&](uint16_t priority, int id) {
    DrawImageOfSet(&set, kSource, {float(id), 0, 1, 1}, priority, 0xFFFFFFFF, 0);
  };
  auto ids = [] {
    std::vector<int> out;
    for (uint32_t i : DrawOrder()) out.push_back(int(g_DrawQueue[i].Image.Destination.x));
    return out;
  };
  queue(1, 0);
  queue(3, 1);
  queue(2, 2);
  SortDrawQueue();
  // Priorities 1, 3 and 2 sort to ids 1, 2, 0.
  EXPECT_EQ(ids(), (std::vector<int>{1, 2, 0}));
  queue(9, 3);
  EXPECT_EQ(ids(), (std::vector<int>{1, 2, 0, 3})) << "queued after the sort";
  SortDrawQueue();
  g_DrawQueue.clear();
  // Ids 4 to 8 get priorities 1, 2, 0, 1, 2. The queue was emptied and regrown past the four
  // commands last sorted, so queue order is expected.
  for (int id = 4; id < 9; ++id) queue(uint16_t(id % 3), id);
  EXPECT_EQ(ids(), (std::vector<int>{4, 5, 6, 7, 8})) << "emptied and refilled";
  SortDrawQueue();
  // The sort just made would give 5, 8, 4, 7, 6. Removing id 8 and queueing id 9 leaves five
  // commands again, yet the order is dropped rather than reused.
  g_DrawQueue.pop_back();
  queue(0, 9);
  EXPECT_EQ(ids(), (std::vector<int>{4, 5, 6, 7, 9})) << "cut, then queued";
  ResetDrawQueueState();
  EXPECT_TRUE(DrawOrder().empty());
}

// The kinds the game's own image sets use, and the edges of the table: a kind outside 0..11 sets no mode.
TEST_F(DrawQueueTest, BlendKindBoundariesAndTheKindsInUse) {
  struct Case { const char* name; int kind; int mode; };
  const Case kCases[] = {
      {"first kind: opaque", 0, kDxBlendNone},
      {"sprites and fonts: alpha", 1, kDxBlendAlpha},
      {"effects: additive", 2, kDxBlendAdd},
      {"sprite-sheet cells: additive x4", 7, kDxBlendAddX4},
      {"last kind", 11, kDxBlendHalfAdd},
      {"past the table", 12, -1},
      {"below the table", -1, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // -1 is the result expected for a kind that maps to no mode.
    EXPECT_EQ(BlendKindToKitMode(c.kind), c.mode);
  }
}
