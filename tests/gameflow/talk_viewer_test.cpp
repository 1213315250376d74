// The talk viewer's step: its frame counter and blink, the top menu, its own page, the talk list with its
// opened entry, and playback ending on the placeholder-free path every finished talk takes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "engine/input.h"
#include "engine/wipe.h"
#include "gameflow/talk_viewer.h"
#include "gameflow/title_scene.h"
#include "records/bgm.h"
#include "support/menu_fixtures.h"

namespace {

// Every test starts with the title screen showing the viewer and drives UpdateTalkViewer one step
// at a time through Step, then reads the viewer's globals and the effect sounds it played.
class TalkViewer : public ::testing::Test {
 protected:
  // The viewer, input, bgm and wipe states are globals, so resetting them on the way out as well
  // keeps one test's leftovers from reaching the next suite.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ResetInputState();
    ResetTalkViewer();
    ResetBgm();
    ResetWipe();
    g_TitleState = stTitleState{};
    g_TitleState.SubState = title_sub_state::kTalkViewer;
  }
  // One step with the given buttons at the given hold counts (1 is a press).
  static void Step(std::initializer_list<std::pair<int, int>> holds = {}) {
    // Hold counts go straight into g_ButtonHoldFrames before the step: 1 counts as a press, and a
    // larger count as a button held since an earlier frame.
    for (auto [button, hold] : holds) g_ButtonHoldFrames[button] = hold;
    UpdateTalkViewer();
    // Clearing input after the step means a later Step with no holds sees every button up, so no
    // press carries over.
    ResetInputState();
  }
  // The list in the given state, its frame past the first two so that decide and cancel count.
  static void InList(int index, bool open = false, int fade = 0, float scroll = 0.0f) {
    g_TalkViewerMode = talk_viewer_mode::kTalkList;
    // The step counts the frame before reading input and takes input from frame 2 on: entering the
    // list zeroes the frame, the next step makes it 1 and ignores decide, and the one after makes
    // it 2 and opens the entry.
    g_TalkViewerFrame = 10;
    g_TalkViewerListIndex = index;
    g_TalkViewerOpen = open;
    g_TalkViewerFade = fade;
    g_TalkViewerScroll = scroll;
  }

  // Played() also clears what it reports, which is why a test can call it alone to drop the sounds
  // of earlier steps.
  testsupport::EffectSounds sounds_;
};

// The blink advances one phase, 0 to 1 to 2 and back to 0, on each frame that is a multiple of 9:
// frame 9 gives 1, frame 18 gives 2 and frame 27 gives 0.
TEST_F(TalkViewer, FrameWrapsAtOneHundredThousandAndBlinksEveryNinth) {
  g_TalkViewerMode = talk_viewer_mode::kOwnPage;  // a mode whose step does nothing else
  for (int frame = 1; frame <= 8; ++frame) Step();
  EXPECT_EQ(g_TalkViewerBlink, 0);
  Step();
  EXPECT_EQ(g_TalkViewerBlink, 1);
  for (int frame = 0; frame < 18; ++frame) Step();
  EXPECT_EQ(g_TalkViewerFrame, 27);
  EXPECT_EQ(g_TalkViewerBlink, 0) << "phase 2 steps back to 0";
  // Next to the wrap, the step after 99,999 goes to 0 rather than 100,000, and 0 counts as a
  // multiple of 9, so the blink advances again.
  g_TalkViewerFrame = 99'998;
  Step();
  EXPECT_EQ(g_TalkViewerFrame, 99'999);
  EXPECT_EQ(g_TalkViewerBlink, 1) << "99,999 is a multiple of 9";
  Step();
  EXPECT_EQ(g_TalkViewerFrame, 0);
  EXPECT_EQ(g_TalkViewerBlink, 2) << "so is the wrapped 0";
}

TEST_F(TalkViewer, TopMenuCursorWrapsAndWaitsTwoFrames) {
  Step({{kButtonIndexRight, 1}});
  EXPECT_EQ(g_TalkViewerMenuCursor, 0) << "frame 1 takes no input";
  EXPECT_EQ(sounds_.Played(), "");
  Step({{kButtonIndexRight, 1}});
  EXPECT_EQ(g_TalkViewerMenuCursor, 1);
  Step({{kButtonIndexRight, 1}});
  EXPECT_EQ(g_TalkViewerMenuCursor, 0);
  Step({{kButtonIndexLeft, 1}});
  EXPECT_EQ(g_TalkViewerMenuCursor, 1);
  EXPECT_EQ(sounds_.Played(), "menu");
  // Right and left pressed on the same step cancel out: the cursor stays where it was.
  Step({{kButtonIndexRight, 1}, {kButtonIndexLeft, 1}});
  EXPECT_EQ(g_TalkViewerMenuCursor, 1);
  EXPECT_EQ(sounds_.Played(), "menu");
  Step({{kButtonIndexRight, 2}});  // held, not pressed
  EXPECT_EQ(g_TalkViewerMenuCursor, 1);
}

TEST_F(TalkViewer, TopMenuDecideDownAndCancel) {
  struct Case {
    const char* name;
    int cursor, button, mode, subState;
    const char* played;
  };
  const Case kCases[] = {
      {"decide on the list item", 0, kButtonIndexDecide, talk_viewer_mode::kTalkList, title_sub_state::kTalkViewer,
       "decide"},
      {"down on the list item", 0, kButtonIndexDown, talk_viewer_mode::kTalkList, title_sub_state::kTalkViewer,
       "decide"},
      {"decide on the second item", 1, kButtonIndexDecide, talk_viewer_mode::kOwnPage, title_sub_state::kTalkViewer,
       "decide"},
      {"cancel", 0, kButtonIndexCancel, talk_viewer_mode::kTopMenu, title_sub_state::kMenu, "cancel"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Reset();
    // Fade 90 and the title's frame counter 40 act as markers: only entering the list zeroes the
    // fade, and only going back to the title menu zeroes the counter.
    g_TalkViewerFrame = 5;
    g_TalkViewerMenuCursor = c.cursor;
    g_TalkViewerFade = 90;
    g_TitleState.FrameCounter = 40;
    Step({{c.button, 1}});
    EXPECT_EQ(g_TalkViewerMode, c.mode);
    EXPECT_EQ(g_TalkViewerFrame, 0);
    EXPECT_EQ(g_TitleState.SubState, c.subState);
    EXPECT_EQ(g_TitleState.FrameCounter, c.subState == title_sub_state::kMenu ? 0 : 40);
    EXPECT_EQ(g_TalkViewerFade, c.mode == talk_viewer_mode::kTalkList ? 0 : 90);
    EXPECT_EQ(sounds_.Played(), c.played);
  }
  Reset();
  g_TalkViewerFrame = 5;
  Step({{kButtonIndexDecide, 1}, {kButtonIndexCancel, 1}});
  EXPECT_EQ(g_TalkViewerMode, talk_viewer_mode::kTalkList);
  EXPECT_EQ(g_TitleState.SubState, title_sub_state::kTalkViewer) << "the decide's frame reset holds the cancel back";
  EXPECT_EQ(sounds_.Played(), "decide");
}

TEST_F(TalkViewer, SecondItemPageIsLeftByCancel) {
  g_TalkViewerMode = talk_viewer_mode::kOwnPage;
  Step({{kButtonIndexCancel, 1}});
  EXPECT_EQ(g_TalkViewerMode, talk_viewer_mode::kOwnPage) << "frame 1 takes no input";
  // The page ignores every button but cancel.
  Step({{kButtonIndexDecide, 1}, {kButtonIndexUp, 1}, {kButtonIndexLeft, 1}});
  EXPECT_EQ(g_TalkViewerMode, talk_viewer_mode::kOwnPage);
  Step({{kButtonIndexCancel, 1}});
  EXPECT_EQ(g_TalkViewerMode, talk_viewer_mode::kTopMenu);
  EXPECT_EQ(g_TalkViewerFrame, 0);
  EXPECT_EQ(g_TitleState.SubState, title_sub_state::kTalkViewer);
  EXPECT_EQ(sounds_.Played(), "cancel");
}

// The 17 entries sit in rows of 9. Down from 3 lands on 12, and down from 12 would reach 21, past
// the last entry, so it goes to 0. Up from a first-row index leaves the list for the top menu and
// keeps the index. Right and left wrap between 0 and 16.
TEST_F(TalkViewer, ListMovesByRowAndAlongTheList) {
  struct Case {
    const char* name;
    int index, button, expectedIndex, expectedMode;
  };
  const Case kCases[] = {
      {"down to the second row", 3, kButtonIndexDown, 12, talk_viewer_mode::kTalkList},
      {"down past the last entry", 12, kButtonIndexDown, 0, talk_viewer_mode::kTalkList},
      {"up to the first row", 14, kButtonIndexUp, 5, talk_viewer_mode::kTalkList},
      {"up from the first row", 5, kButtonIndexUp, 5, talk_viewer_mode::kTopMenu},
      {"right", 8, kButtonIndexRight, 9, talk_viewer_mode::kTalkList},
      {"right past the last entry", 16, kButtonIndexRight, 0, talk_viewer_mode::kTalkList},
      {"left from the first entry", 0, kButtonIndexLeft, 16, talk_viewer_mode::kTalkList},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Fade 100 on a closed entry shows that a move restarts the fade at 0 and that the closed
    // fade-out then holds it there.
    InList(c.index, false, 100, -40.0f);
    Step({{c.button, 1}});
    EXPECT_EQ(g_TalkViewerListIndex, c.expectedIndex);
    EXPECT_EQ(g_TalkViewerMode, c.expectedMode);
    EXPECT_EQ(g_TalkViewerFade, 0) << "restarted, then faded out";
    EXPECT_EQ(sounds_.Played(), "cursor");
  }
}

TEST_F(TalkViewer, DecideInTheFirstFrameOfTheListDoesNotOpen) {
  // Frame 5 with the cursor on item 0 lets this decide enter the list, which sets the frame back
  // to 0.
  g_TalkViewerFrame = 5;
  Step({{kButtonIndexDecide, 1}});
  ASSERT_EQ(g_TalkViewerMode, talk_viewer_mode::kTalkList);
  Step({{kButtonIndexDecide, 1}});
  EXPECT_EQ(g_TalkViewerOpen, 0);
  Step({{kButtonIndexDecide, 1}});
  EXPECT_EQ(g_TalkViewerOpen, 1);
  EXPECT_EQ(g_TalkViewerFade, 7);
}

// While an entry is open, up and down move the scroll instead of the index: a press of up takes
// -998 to -1000, down held 30 frames takes -1000 to -995, and 0 caps the scroll, so -2 with down
// held lands on 0.
TEST_F(TalkViewer, OpenedEntryScrollsAndStaysOpenWhenMoving) {
  InList(4, true, 120, -998.0f);
  Step({{kButtonIndexUp, 1}});
  EXPECT_FLOAT_EQ(g_TalkViewerScroll, -1000.0f);
  EXPECT_EQ(g_TalkViewerListIndex, 4) << "up scrolls an opened entry instead of moving";
  Step({{kButtonIndexDown, 30}});
  EXPECT_FLOAT_EQ(g_TalkViewerScroll, -995.0f);
  g_TalkViewerScroll = -2.0f;
  Step({{kButtonIndexDown, 31}});
  EXPECT_FLOAT_EQ(g_TalkViewerScroll, 0.0f);
  g_TalkViewerScroll = -300.0f;
  // Moving right keeps the next entry open but restarts it: scroll returns to 0 and the fade to 0,
  // and fading in then brings it to 7.
  Step({{kButtonIndexRight, 1}});
  EXPECT_EQ(g_TalkViewerListIndex, 5);
  EXPECT_EQ(g_TalkViewerOpen, 1);
  EXPECT_EQ(g_TalkViewerFade, 7);
  EXPECT_FLOAT_EQ(g_TalkViewerScroll, 0.0f);
}

// The fade moves 7 a step, toward 255 when open and toward 0 when closed, clamped at both ends.
// For example 250 gives 255 and 3 gives 0. A decide or cancel flips the state first, so 20 with
// decide gives 27.
TEST_F(TalkViewer, FadeStepsAndStaysWithinRange) {
  struct Case {
    const char* name;
    bool open;
    int fade, button;
    bool expectedOpen;
    int expectedFade, expectedMode;
  };
  const Case kCases[] = {
      {"opened fades in", true, 100, -1, true, 107, talk_viewer_mode::kTalkList},
      {"up to 255", true, 250, -1, true, 255, talk_viewer_mode::kTalkList},
      {"closed fades out", false, 100, -1, false, 93, talk_viewer_mode::kTalkList},
      {"down to 0", false, 3, -1, false, 0, talk_viewer_mode::kTalkList},
      {"decide opens", false, 20, kButtonIndexDecide, true, 27, talk_viewer_mode::kTalkList},
      {"cancel closes", true, 255, kButtonIndexCancel, false, 248, talk_viewer_mode::kTalkList},
      {"cancel on a closed entry goes back", false, 30, kButtonIndexCancel, false, 23, talk_viewer_mode::kTopMenu},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    InList(7, c.open, c.fade);
    if (c.button >= 0) Step({{c.button, 1}});
    else Step();
    EXPECT_EQ(bool(g_TalkViewerOpen), c.expectedOpen);
    EXPECT_EQ(g_TalkViewerFade, c.expectedFade);
    EXPECT_EQ(g_TalkViewerMode, c.expectedMode);
    if (c.expectedMode == talk_viewer_mode::kTopMenu) {
      EXPECT_EQ(g_TalkViewerFrame, 0);
    }
  }
}

// A decide starts playback only if the fade is already 255: at 248 it steps to 255 and stays in
// the list, and the second decide plays the talk.
TEST_F(TalkViewer, DecideOnAFullyShownEntryPlaysItsTalk) {
  InList(6, true, 248);
  Step({{kButtonIndexDecide, 1}});
  EXPECT_EQ(g_TalkViewerMode, talk_viewer_mode::kTalkList) << "still fading in";
  EXPECT_EQ(g_TalkViewerFade, 255);
  sounds_.Played();
  Step({{kButtonIndexDecide, 1}});
  EXPECT_EQ(g_TalkViewerMode, talk_viewer_mode::kPlayback);
  EXPECT_EQ(g_TalkViewerFrame, 0);
  EXPECT_EQ(sounds_.Played(), "decide");
}

// One playback step here returns to the list. The entry index is kept, the bgm switches to 9, and
// the wipe returns to frame 0 with no offset, full alpha and no pattern.
TEST_F(TalkViewer, PlaybackEndsBackInTheListInSilenceWithTheWipe) {
  g_TalkViewerMode = talk_viewer_mode::kPlayback;
  g_TalkViewerFrame = 50;
  g_TalkViewerListIndex = 6;
  cWipeManagerObj.Frame = 12;
  cWipeManagerObj.OffsetX = 30.0f;
  cWipeManagerObj.OffsetY = -8.0f;
  cWipeManagerObj.Alpha = 40;
  cWipeManagerObj.Pattern = LeftBlind;
  g_CurrentBgmId = 20;
  Step();
  EXPECT_EQ(g_TalkViewerMode, talk_viewer_mode::kTalkList);
  EXPECT_EQ(g_TalkViewerFrame, 0);
  EXPECT_EQ(g_TalkViewerListIndex, 6);
  EXPECT_EQ(g_CurrentBgmId, 9);
  EXPECT_EQ(cWipeManagerObj.Frame, 0);
  EXPECT_FLOAT_EQ(cWipeManagerObj.OffsetX, 0.0f);
  EXPECT_FLOAT_EQ(cWipeManagerObj.OffsetY, 0.0f);
  EXPECT_EQ(cWipeManagerObj.Alpha, 255);
  EXPECT_EQ(cWipeManagerObj.Pattern, None);
}

// Only the 17 entries 0 to 16 have labels, and an index outside that range gives an empty one.
TEST(TalkViewerLabels, EntriesAreTheScriptFileNames) {
  EXPECT_EQ(TalkViewerEntryLabel(0), u"talk_00_opening.lua");
  EXPECT_EQ(TalkViewerEntryLabel(16), u"talk_06_event.lua");
  EXPECT_EQ(TalkViewerEntryLabel(17), u"");
  EXPECT_EQ(TalkViewerEntryLabel(-1), u"");
}

}  // namespace
