// The title's save-slot screen, entered by the test: the list cursor, choosing a slot, the delete and copy
// flows with their confirmations, the play time in digit cells, and the sparkles.
#include "gameflow/title_slot_screen.h"

#include <gtest/gtest.h>

#include "engine/game_folders.h"
#include "engine/image_slots.h"
#include "engine/wipe.h"
#include "stageworld/character_manager.h"
#include "support/temp_folder.h"
#include "title_fixture.h"

namespace {

using titletest::CommandsOfSet;
using titletest::TitleFixture;

// Starts each test directly on the save-slot screen, with saves redirected to a temporary folder.
class SlotScreen : public TitleFixture {
 protected:
  void SetUp() override {
    TitleFixture::SetUp();
    // Deletes and copies write the save file, so the folder is pointed at the temporary one and
    // cleared again in TearDown.
    g_SaveFolder = folder_.WidePath() + u"/";
    g_TitleState.SubState = title_sub_state::kSlotScreen;
    g_TitleState.FrameCounter = 1;
  }
  void TearDown() override {
    g_SaveFolder.clear();
    TitleFixture::TearDown();
  }
  // One step of the screen with a key on its first held frame.
  static void Press(LogicalButton key) {
    // Zeroes every hold count so that only the given key is on its first held frame during the
    // step, and the key is cleared again afterwards.
    std::fill(std::begin(g_ButtonHoldFrames), std::end(g_ButtonHoldFrames), 0);
    g_ButtonHoldFrames[key] = 1;
    UpdateSaveSlotScreen();
    g_ButtonHoldFrames[key] = 0;
  }
  // Each key is its own step, in order, so a list gives a sequence of separate presses.
  static void Press(std::initializer_list<LogicalButton> keys) {
    for (LogicalButton key : keys) Press(key);
  }
  // Slot 0 and 1 used, slot 2 empty.
  static void UseSlots() {
    // A slot counts as used by its World value; the other fields give delete something to reset
    // and copy something to carry over.
    g_SaveData.World[0] = 2;
    g_SaveData.World[1] = 4;
    g_SaveData.Lives[1] = 5;
    g_SaveData.MaxHp[1] = 7;
    g_SaveData.ClearCounts[1][3][5] = 9;
    g_SaveData.PlaySeconds[1] = 1234;
  }

  testsupport::TempFolder folder_;
};

TEST_F(SlotScreen, ListCursorMovesWrapsAndSwaps) {
  struct Case { const char* name; int from; LogicalButton key; int to; int sounds; };
  // Cursor -2 is the delete button, -1 is the copy button, and 0 to 2 are the slots; a move that
  // changes nothing plays no sound, and down past slot 2 wraps to 0.
  const Case kCases[] = {
      {"down from delete", -2, kButtonIndexDown, 0, 1}, {"down from copy", -1, kButtonIndexDown, 0, 1},
      {"down to 2", 1, kButtonIndexDown, 2, 1},         {"down past 2 wraps", 2, kButtonIndexDown, 0, 1},
      {"up from 0 to copy", 0, kButtonIndexUp, -1, 1},  {"up from 2", 2, kButtonIndexUp, 1, 1},
      {"up from copy stays", -1, kButtonIndexUp, -1, 0}, {"left from copy", -1, kButtonIndexLeft, -2, 1},
      {"right from delete", -2, kButtonIndexRight, -1, 1}, {"left on a slot stays", 1, kButtonIndexLeft, 1, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_TitleState.SlotCursor = c.from;
    // The log counts over the whole test, so each case compares against the count taken before its
    // press.
    const int before = Played(g_SeCursor);
    Press(c.key);
    EXPECT_EQ(g_TitleState.SlotCursor, c.to);
    EXPECT_EQ(Played(g_SeCursor) - before, c.sounds);
  }
}

TEST_F(SlotScreen, DecideOnASlotChoosesItAndLeavesForStageSelect) {
  g_TitleState.SlotCursor = 2;
  Press(kButtonIndexDecide);
  // Deciding on a slot makes it current and also stores it in SlotBlock[0][0], then starts the
  // feed wipe and leaves.
  EXPECT_EQ(g_SaveData.CurrentSlot, 2);
  EXPECT_EQ(g_GlobalSaveData.SlotBlock[0][0], 2);
  EXPECT_EQ(cWipeManagerObj.Pattern, LeftFeed);
  EXPECT_EQ(g_TitleState.SubState, title_sub_state::kLeaving);
  EXPECT_EQ(g_TitleState.FrameCounter, 0);
  EXPECT_EQ(Played(g_SeDecide), 1);
}

TEST_F(SlotScreen, CancelGoesBackToTheMenu) {
  Press(kButtonIndexCancel);
  EXPECT_EQ(g_TitleState.SubState, title_sub_state::kMenu);
  EXPECT_EQ(Played(g_SeCancel), 1);
}

TEST_F(SlotScreen, DeleteAUsedSlotAfterConfirmation) {
  UseSlots();
  g_TitleState.SlotCursor = -2;
  Press({kButtonIndexDecide, kButtonIndexDown});  // choose: cursor 0, then slot 1
  ASSERT_EQ(g_TitleState.SlotScreenState, slot_screen_state::kChooseDelete);
  ASSERT_EQ(g_TitleState.SlotCursor, 1);
  Press(kButtonIndexDecide);
  ASSERT_EQ(g_TitleState.SlotScreenState, slot_screen_state::kConfirmDelete);
  EXPECT_EQ(g_TitleState.SlotChoice, 1) << "the choice starts on no";
  Press(kButtonIndexDecide);  // no
  EXPECT_EQ(g_TitleState.SlotScreenState, slot_screen_state::kChooseDelete);
  EXPECT_EQ(g_SaveData.World[1], 4);
  // Decide reopens the confirmation, left moves the choice from no to yes, and decide confirms.
  Press({kButtonIndexDecide, kButtonIndexLeft, kButtonIndexDecide});  // yes
  EXPECT_EQ(g_TitleState.SlotScreenState, slot_screen_state::kDeleted);
  EXPECT_EQ(g_SaveData.World[1], 0);
  EXPECT_EQ(g_SaveData.PlaySeconds[1], 0);
  EXPECT_EQ(g_SaveData.ClearCounts[1][3][5], 0);
  // A deleted slot gets starting values rather than zeros: 10 lives, 3 max HP, level 1, growth 10
  // and 10 experience to the next level.
  EXPECT_EQ(g_SaveData.Lives[1], 10);
  EXPECT_EQ(g_SaveData.MaxHp[1], 3);
  EXPECT_EQ(g_SaveData.PlayerLevel[1], 1);
  EXPECT_FLOAT_EQ(g_SaveData.PlayerGrowth[1], 10.0f);
  EXPECT_EQ(g_SaveData.PlayerNextExperience[1], 10);
  EXPECT_EQ(g_SaveData.World[0], 2) << "the other slots stay";
  // Deleting writes the save file at once.
  EXPECT_TRUE(LastSaveWritten());
  EXPECT_TRUE(folder_.Exists("save.dat"));
  Press(kButtonIndexCancel);
  EXPECT_EQ(g_TitleState.SlotScreenState, slot_screen_state::kList);
}

TEST_F(SlotScreen, DeleteIsRefusedOnAnEmptySlot) {
  UseSlots();
  g_TitleState.SlotScreenState = slot_screen_state::kChooseDelete;
  g_TitleState.SlotCursor = 2;
  Press(kButtonIndexDecide);
  // An empty slot cannot be chosen for deletion, and the state does not move.
  EXPECT_EQ(g_TitleState.SlotScreenState, slot_screen_state::kChooseDelete);
  Press(kButtonIndexCancel);
  EXPECT_EQ(g_TitleState.SlotScreenState, slot_screen_state::kList);
}

TEST_F(SlotScreen, CopyToAnEmptySlotToAUsedOneAfterConfirmationNeverOntoItself) {
  UseSlots();
  g_TitleState.SlotCursor = -1;
  Press({kButtonIndexDecide, kButtonIndexDown, kButtonIndexDecide});  // copy, source slot 1
  ASSERT_EQ(g_TitleState.SlotScreenState, slot_screen_state::kChooseTarget);
  EXPECT_EQ(g_TitleState.CopySource, 1);
  Press(kButtonIndexDecide);  // onto itself: nothing
  EXPECT_EQ(g_TitleState.SlotScreenState, slot_screen_state::kChooseTarget);
  Press({kButtonIndexDown, kButtonIndexDecide});  // slot 2 is empty
  EXPECT_EQ(g_TitleState.SlotScreenState, slot_screen_state::kCopied);
  // The copy carries the whole record, clear counts included.
  EXPECT_EQ(g_SaveData.World[2], 4);
  EXPECT_EQ(g_SaveData.ClearCounts[2][3][5], 9);
  Press(kButtonIndexDecide);
  EXPECT_EQ(g_TitleState.SlotScreenState, slot_screen_state::kList);

  g_TitleState.SlotCursor = -1;
  // Source 1, target 0 (used).
  Press({kButtonIndexDecide, kButtonIndexDown, kButtonIndexDecide, kButtonIndexUp, kButtonIndexDecide});
  ASSERT_EQ(g_TitleState.SlotScreenState, slot_screen_state::kConfirmCopy);
  Press(kButtonIndexDecide);  // no
  EXPECT_EQ(g_TitleState.SlotScreenState, slot_screen_state::kChooseTarget);
  EXPECT_EQ(g_SaveData.World[0], 2);
  Press({kButtonIndexDecide, kButtonIndexRight, kButtonIndexDecide});  // yes
  EXPECT_EQ(g_TitleState.SlotScreenState, slot_screen_state::kCopied);
  EXPECT_EQ(g_SaveData.World[0], 4);
}

TEST_F(SlotScreen, PlayTimeInDigitCellsAndEmptySlotsReadZero) {
  g_SaveData.World[0] = 3;
  g_SaveData.PlaySeconds[0] = 3600 + 2 * 60 + 3;  // "010203"
  g_SaveData.World[2] = 0;
  g_SaveData.PlaySeconds[2] = 99;
  g_DrawQueue.clear();
  DrawSaveSlotScreen();
  // Drawing an empty slot zeroes its stored seconds, so the draw writes to the save data.
  EXPECT_EQ(g_SaveData.PlaySeconds[2], 0);
  std::vector<stDrawCommand> digits;
  // The time digits are picked out by their row at destination y 287.
  for (const stDrawCommand& c : CommandsOfSet(kTitleSet))
    if (c.Image.Destination.y == 287) digits.push_back(c);
  ASSERT_EQ(digits.size(), 6u);
  const char kText[] = "010203";
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // Cells sit 16 px apart from x 943, so the sixth is at 943 + 80 = 1023.
    EXPECT_FLOAT_EQ(digits[i].Image.Destination.x, 943 + 16 * i);
    // The source x comes from the character code: '0' (48) gives 14 * 48 + 84 = 756, and '1' gives
    // 770.
    EXPECT_FLOAT_EQ(digits[i].Image.Source.x, 14 * kText[i] + 84);
    EXPECT_FLOAT_EQ(digits[i].Image.Source.w, 14);
  }
  bool worldPlate = false;
  // Plates are 75 px apart from y 1250, so world 3's plate is at 1475.
  for (const stDrawCommand& c : CommandsOfSet(kTitleSet)) worldPlate |= c.Image.Source.y == 1250 + 75 * 3;
  EXPECT_TRUE(worldPlate);
}

// A damaged save's odd values draw inside the sheet: a negative time's sign in the non-digit cell, a world
// past the plates as the empty plate.
TEST_F(SlotScreen, OddSavedValuesDrawInsideTheSheet) {
  g_SaveData.World[0] = 500;
  g_SaveData.PlaySeconds[0] = -5;
  g_DrawQueue.clear();
  DrawSaveSlotScreen();
  for (const stDrawCommand& c : CommandsOfSet(kTitleSet)) {
    // Every source rectangle must end inside the sheet, even with world 500.
    EXPECT_LT(c.Image.Source.y + c.Image.Source.h, 2750.5f);
    // Any cell in the time row whose source lies past 900 (beyond '9' at 882) must be the single
    // cell at 938.
    if (c.Image.Destination.y == 287 && c.Image.Source.x > 900) {
      EXPECT_FLOAT_EQ(c.Image.Source.x, 938);
    }
  }
}

TEST_F(SlotScreen, SparklesEverySixthFrame) {
  auto active116 = [] {
    int count = 0;
    // Counts the active main effects of kind 116, the sparkle.
    for (const cEffectRecord& r : cCharacterManagerObj.MainEffects) count += r.Active && r.Kind == 116;
    return count;
  };
  for (int frame = 1; frame <= 12; ++frame) {
    g_TitleState.FrameCounter = frame;
    UpdateSaveSlotScreen();
  }
  // Twelve frames give two sparkles, one for every sixth frame.
  EXPECT_EQ(active116(), 2);
}

}  // namespace
