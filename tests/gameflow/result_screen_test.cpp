// The result menu, entered by setting its sub-state: its two click targets, the right button, the cursor
// and its wrap, the entries' decide and the yes/no page.
#include <gtest/gtest.h>

#include "clear_fixture.h"

namespace {

using kit::testing::SoundLogCount;

// Every test starts inside the result menu: SetUp runs the clear-scene set-up first and then
// Enter, so the menu is fresh before the first frame.
class ResultMenu : public ClearSceneTest {
 protected:
  void SetUp() override {
    ClearSceneTest::SetUp();
    Enter();
  }
  // Enter resets the cursor, page and other result-screen state before setting the sub-state, so
  // the loops below can call it once per case and start each case on the same fresh menu.
  static void Enter() {
    g_StagePlayState.ResetResultScreen();
    g_StagePlaySubState = kStageResult;
  }
  // One frame with a logical button pressed on it.
  static void Press(int button) {
    // The count is 1 for exactly one Idle frame and is then cleared, so the following frames see
    // no press; a count of 2, as in the "held, not pressed" case, does not count as a press.
    g_ButtonHoldFrames[button] = 1;
    Idle(1);
    g_ButtonHoldFrames[button] = 0;
  }
};

TEST_F(ResultMenu, ClicksAndTheRightButton) {
  struct Case {
    const char* name;
    float x, y;
    int left, right;
    int subState, starts;
    const char* sound;
  };
  // The left value 1 is a fresh press and 2 is a held button. Restart's bottom edge is inclusive:
  // y 226 still hits and 226.1 misses. Only restart adds a stage start, and only leave moves to
  // kStageToSelect.
  const Case kCases[] = {
      {"on restart", 638, 201, 1, 0, kStageEdit, 1, nullptr},
      {"restart's edge", 638, 226, 1, 0, kStageEdit, 1, nullptr},
      {"just outside restart", 638, 226.1f, 1, 0, kStageResult, 0, nullptr},
      {"held, not pressed", 638, 201, 2, 0, kStageResult, 0, nullptr},
      {"on leave", 613, 277, 1, 0, kStageToSelect, 0, "SE/menudecide.wav"},
      {"right button", 100, 100, 0, 1, kStageEdit, 0, "shared/cancel.wav"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Enter();
    // The wipe is set back to None for each case, so the LeftBlind check reflects only this case's
    // frame.
    cWipeManagerObj.WipeSet(None);
    kit::testing::ClearSoundLog();
    const int starts = g_GlobalSaveData.StageStarts;
    Frame(c.x, c.y, c.left, c.right);
    EXPECT_EQ(g_StagePlaySubState, c.subState);
    EXPECT_EQ(g_GlobalSaveData.StageStarts, starts + c.starts);
    EXPECT_EQ(cWipeManagerObj.Pattern == LeftBlind, c.subState == kStageToSelect);
    if (c.sound) {
      EXPECT_EQ(SoundLogCount(c.sound), 1);
    }
  }
}

TEST_F(ResultMenu, CursorWrapsOverFourEntries) {
  // From cursor 0, up wraps to 3 and down wraps back to 0; the four downs after that go once round
  // all four entries.
  Press(kButtonIndexUp);
  EXPECT_EQ(g_StagePlayState.ResultCursor, 3);
  Press(kButtonIndexDown);
  EXPECT_EQ(g_StagePlayState.ResultCursor, 0);
  for (int expected : {1, 2, 3, 0}) {
    Press(kButtonIndexDown);
    EXPECT_EQ(g_StagePlayState.ResultCursor, expected);
  }
  // Six presses and six focus sounds: every move plays the sound, including the two wrapping
  // moves.
  EXPECT_EQ(SoundLogCount("SE/menufocus.wav"), 6);
}

TEST_F(ResultMenu, DecideOnEachEntry) {
  struct Case {
    const char* name;
    int cursor, lives;
    int subState, page;
  };
  // Restart with one life stays on the menu, while two lives opens the yes/no page; leave always
  // opens it. Resume goes back to edit and options opens the options sub-state.
  const Case kCases[] = {
      {"resume", 0, 3, kStageEdit, result_page::kMenu},
      {"restart with one life", 1, 1, kStageResult, result_page::kMenu},
      {"restart with two lives", 1, 2, kStageResult, result_page::kYesNo},
      {"leave", 2, 0, kStageResult, result_page::kYesNo},
      {"options", 3, 0, kStageOptions, result_page::kMenu},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Enter();
    g_StagePlayState.ResultCursor = c.cursor;
    g_SaveData.Lives[0] = c.lives;
    Press(kButtonIndexDecide);
    EXPECT_EQ(g_StagePlaySubState, c.subState);
    EXPECT_EQ(g_StagePlayState.ResultPage, c.page);
  }
  // The options case last stored the result sub-state in SavedSubState.
  EXPECT_EQ(g_StagePlayState.SavedSubState, kStageResult);
}

TEST_F(ResultMenu, YesNoPageAnswersAfterThreeFrames) {
  g_StagePlayState.ResultCursor = 2;
  Press(kButtonIndexDecide);
  ASSERT_EQ(g_StagePlayState.ResultPage, result_page::kYesNo);
  Press(kButtonIndexDecide);  // too early: the page is one frame old
  EXPECT_EQ(g_StagePlaySubState, kStageResult);
  Press(kButtonIndexCancel);
  EXPECT_EQ(g_StagePlayState.ResultPage, result_page::kMenu);

  // Second round: decide opens the page, three idle frames make it old enough, and the next decide
  // answers with the default choice.
  Press(kButtonIndexDecide);
  Idle(3);
  Press(kButtonIndexDecide);  // the untouched answer is no
  EXPECT_EQ(g_StagePlaySubState, kStageEdit);

  // The two idle frames let the edit state settle before Enter puts the menu back for the yes
  // case.
  Idle(2);
  Enter();
  g_StagePlayState.ResultCursor = 2;
  Press(kButtonIndexDecide);
  Press(kButtonIndexUp);  // toggles to yes
  // Together with the frame of the up press, two idle frames bring the page to the three-frame age
  // an answer needs.
  Idle(2);
  Press(kButtonIndexDecide);
  EXPECT_EQ(g_StagePlaySubState, kStageToSelect);
  EXPECT_EQ(cWipeManagerObj.Pattern, LeftBlind);
}

}  // namespace
