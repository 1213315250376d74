// The title's paged list: page counts from the milestone flags, the cursor across pages, the repeat of a
// held direction, leaving, the offset, and what it draws.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "engine/input.h"
#include "gameflow/title_list.h"
#include "gameflow/title_scene.h"
#include "records/save_data.h"
#include "support/menu_fixtures.h"

namespace {

// Drives the list's update and draw directly, without the engine fixture, by writing hold counts
// into g_ButtonHoldFrames and edges into g_ButtonEdges.
class TitleList : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInputState();
    ResetTitleListScreen();
    // The defaults clear the milestone flags, so each test starts from no extra pages.
    g_GlobalSaveData.SetDefaults();
    g_TitleState = stTitleState{};
    // Starts in the list sub-state so that leaving it to the menu can be observed.
    g_TitleState.SubState = title_sub_state::kList;
  }
  void TearDown() override {
    ResetInputState();
    ResetTitleListScreen();
    g_GlobalSaveData.SetDefaults();
    g_TitleState = stTitleState{};
  }
  // One step with the given buttons at the given hold counts.
  static void Step(std::initializer_list<std::pair<int, int>> holds = {}) {
    // A hold count of 1 is the first held frame, which the tests treat as a fresh press; higher
    // counts mean the button is still held.
    for (auto [button, hold] : holds) g_ButtonHoldFrames[button] = hold;
    UpdateTitleListScreen();
    // Clears the input after each step so that holds never leak into the next step.
    ResetInputState();
  }
  // The milestone flag that opens a page count (0: none), then one idle step to read it.
  static void Milestone(int flag) {
    // Only flags 8, 16 and 24 are touched, and at most one of them is set to 1.
    for (int f : {8, 16, 24}) g_GlobalSaveData.MilestoneFlags[f] = f == flag ? 1 : 0;
    Step();
  }
};

TEST_F(TitleList, PageCountFollowsTheHighestFlagAndIsKeptWithoutOne) {
  struct Case {
    int flag, count;
  };
  // No flag gives 0 pages, and flags 8, 16 and 24 give 2, 3 and 4 pages.
  for (const Case& c : {Case{0, 0}, Case{8, 2}, Case{16, 3}, Case{24, 4}}) {
    SCOPED_TRACE(c.flag);
    Milestone(c.flag);
    EXPECT_EQ(g_TitleListPageCount, c.count);
  }
  g_GlobalSaveData.MilestoneFlags[8] = 5;  // any value from 1 on counts; the highest flag still wins
  Step();
  EXPECT_EQ(g_TitleListPageCount, 4);
  // Clearing every flag leaves the count at 4, so a step with no flag keeps the earlier page count
  // instead of dropping it.
  Milestone(0);
  EXPECT_EQ(g_TitleListPageCount, 4);
}

TEST_F(TitleList, CursorWrapsAcrossPagesAndAlwaysSounds) {
  struct Case {
    const char* name;
    int flag, page, cursor, delta;
    int expectedPage, expectedCursor;
  };
  // A page holds cursor values 0 to 7; moving past either end steps the page and wraps around the
  // page count, so left from the first entry of page 0 lands on entry 7 of the last page.
  const Case kCases[] = {
      {"no pages: right past the last entry", 0, 0, 7, +1, 0, 0},
      {"no pages: left from the first entry", 0, 0, 0, -1, 0, 0},
      {"within a page", 0, 0, 3, +1, 0, 4},
      {"two pages: right past the last of page 1", 8, 1, 7, +1, 0, 0},
      {"two pages: right past the last of page 0", 8, 0, 7, +1, 1, 0},
      {"two pages: left from the first of page 1", 8, 1, 0, -1, 0, 7},
      {"two pages: left from the first of page 0", 8, 0, 0, -1, 1, 7},
      {"four pages: left from the first of page 0", 24, 0, 0, -1, 3, 7},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case, so it hears only that case's sound.
    testsupport::EffectSounds sounds;
    Milestone(c.flag);
    g_TitleListPage = c.page;
    g_TitleListCursor = c.cursor;
    MoveTitleListCursor(c.delta);
    EXPECT_EQ(g_TitleListPage, c.expectedPage);
    EXPECT_EQ(g_TitleListCursor, c.expectedCursor);
    EXPECT_EQ(sounds.Played(), "cursor");
  }
}

TEST_F(TitleList, ChangeSpiritStepsThePageOnly) {
  Milestone(16);
  g_TitleListCursor = 5;
  // Flag 16 gives 3 pages, so single presses step the page 0, 1, 2 and wrap back to 0.
  for (int expected : {1, 2, 0}) {
    Step({{kButtonIndexChangeSpirit, 1}});
    EXPECT_EQ(g_TitleListPage, expected);
  }
  Step({{kButtonIndexChangeSpirit, 2}});  // held, not pressed
  EXPECT_EQ(g_TitleListPage, 0);
  EXPECT_EQ(g_TitleListCursor, 5);
}

TEST_F(TitleList, HeldDirectionRepeatsFromTenFramesOnEveryEighth) {
  struct Case {
    int hold;
    bool moves;
  };
  // A first-frame press moves the cursor, holds from 2 to 10 and 17 do not, and holds of 16 and 24
  // repeat the move.
  const Case kCases[] = {{1, true}, {2, false}, {8, false}, {9, false}, {10, false},
                         {16, true}, {17, false}, {24, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.hold);
    g_TitleListCursor = 3;
    Step({{kButtonIndexRight, c.hold}});
    EXPECT_EQ(g_TitleListCursor, c.moves ? 4 : 3);
    g_TitleListCursor = 3;
    Step({{kButtonIndexLeft, c.hold}});
    EXPECT_EQ(g_TitleListCursor, c.moves ? 2 : 3);
  }
  g_TitleListCursor = 3;
  Step({{kButtonIndexRight, 1}, {kButtonIndexLeft, 1}});  // right is tried first and keeps left from moving back
  EXPECT_EQ(g_TitleListCursor, 4);
}

TEST_F(TitleList, DecideOrCancelReturnsToTheMenu) {
  for (uint32_t button : {kButtonDecide, kButtonCancel}) {
    testsupport::EffectSounds sounds;
    g_TitleState.SubState = title_sub_state::kList;
    // Set to a nonzero value so the reset to 0 on leaving can be seen.
    g_TitleState.FrameCounter = 30;
    // The hold counts alone do not leave.
    g_ButtonHoldFrames[kButtonIndexDecide] = g_ButtonHoldFrames[kButtonIndexCancel] = 1;
    UpdateTitleListScreen();
    EXPECT_EQ(g_TitleState.SubState, title_sub_state::kList);
    // A pressed edge on index 0 is what leaves; Step then runs the update and clears the edge.
    g_ButtonEdges[0].Pressed = button;
    Step();
    EXPECT_EQ(g_TitleState.SubState, title_sub_state::kMenu);
    EXPECT_EQ(g_TitleState.FrameCounter, 0);
    // Both decide and cancel play the cancel effect when leaving.
    EXPECT_EQ(sounds.Played(), "cancel");
  }
}

TEST_F(TitleList, OffsetMovesTenAFrameWhileHeldWithoutBounds) {
  Step({{kButtonIndexDown, 1}});
  Step({{kButtonIndexDown, 40}});
  EXPECT_EQ(g_TitleListOffset, 120);
  Step({{kButtonIndexDown, 3}, {kButtonIndexUp, 3}});
  // Down and up held together cancel out, and the offset stays at 120.
  EXPECT_EQ(g_TitleListOffset, 120);
  // Thirty steps holding up move 10 each, from 120 to 120 - 300 = -180, passing zero with no
  // clamp.
  for (int i = 0; i < 30; ++i) Step({{kButtonIndexUp, i + 1}});
  EXPECT_EQ(g_TitleListOffset, -180);
}

TEST_F(TitleList, DrawsThePageRowsAtTheOffsetWithTheCursor) {
  testsupport::RecordedText text;
  // Flag 8 gives two pages, so page 1 shows entries No.9 to No.16.
  Milestone(8);
  g_TitleListPage = 1;
  g_TitleListCursor = 2;
  g_TitleListOffset = 40;
  DrawTitleListScreen();
  ASSERT_NE(text.Find(u"PAGE 2 / 2"), nullptr);
  ASSERT_NE(text.Find(u"No.9"), nullptr);
  EXPECT_EQ(text.Find(u"No.9")->y, 40);
  ASSERT_NE(text.Find(u"No.16"), nullptr);
  // Rows are 60 px apart from the offset: the eighth row is at 40 + 7 * 60 = 460.
  EXPECT_EQ(text.Find(u"No.16")->y, 40 + 7 * 60);
  ASSERT_NE(text.Find(u">"), nullptr);
  // Cursor 2 on page 1 is the third row, No.11, and the marker shares its y.
  EXPECT_EQ(text.Find(u">")->y, text.Find(u"No.11")->y);
}

}  // namespace
