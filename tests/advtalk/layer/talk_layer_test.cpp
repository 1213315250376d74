// BasicADVLayer frame by frame: waits and their cuts, skip, hide, auto, the backlog, choices, the script's
// auto mode, Reset, and skip to the end. Frame 1 starts the scenario and resumes it into its first call.
#include "advtalk/layer/BasicADVLayer.h"

#include <gtest/gtest.h>

#include "advtalk/draw/ADVDrawList.h"

#include <map>
#include <string>
#include <vector>

#include "advtalk/draw/ADV_allocator.h"
#include "advtalk/talk_layer_fixture.h"

namespace {

using Buttons = std::vector<int>;
// Each test that uses this marker puts playSE(7) right after the call it checks, so the first
// frame on which this text is recorded is the frame the script resumed on.
constexpr const char* kMarker = "PlaySoundEffect(7)";  // the script's playSE(7): it went on past the call

// One wait scenario: the script call under test, the buttons held on given frames, and the frame
// on which kMarker is expected.
struct WaitCase {
  const char* name;
  const char* call;
  std::map<int, Buttons> press;  // frame -> buttons down on it
  int resumeFrame;
};

// F = 1. Hide needs the warm-up: frame 32 is the first on which it acts.
const WaitCase kWaitCases[] = {
    {"wait runs out", "wait(100)", {}, 102},
    {"decide the frame after", "wait(100)", {{2, {kTalkDecide}}}, 3},
    {"decide midway", "wait(100)", {{50, {kTalkDecide}}}, 51},
    {"decide on the last counted frame", "wait(100)", {{100, {kTalkDecide}}}, 101},
    {"waitMust ignores decide", "waitMust(100)", {{50, {kTalkDecide}}}, 102},
    {"hidden for 8 frames", "wait(100)", {{40, {kTalkHide}}, {48, {kTalkDecide}}}, 110},
    {"a negative count is 0", "wait(-5)", {}, 2},
};

// Decide on frame f cuts a wait, and the marker follows on f + 1 (50 gives 51). A wait(100) left
// alone resumes on 102. The decide on frame 48 only shows the hidden window, and the 8 hidden
// frames from 40 to 47 do not count, so the resume moves to 102 + 8 = 110. A frame with no entry
// in press gets no buttons.
TEST_F(TalkLayerTest, WaitsResumeOnTheirFrame) {
  for (const WaitCase& c : kWaitCases) {
    SCOPED_TRACE(c.name);
    NextCase();
    Start(std::string("g_ADVObject:") + c.call + " g_ADVObject:playSE(7)");
    EXPECT_EQ(FrameOf(kMarker, 200, [&](int f) { return c.press.count(f) ? c.press.at(f) : Buttons{}; }),
              c.resumeFrame);
  }
}

// Auto is pressed on frame 2 and decide on frame 3. The decide only records the indicator going
// off and clears AutoFlag; waitMust(100) keeps the script suspended.
TEST_F(TalkLayerTest, DecideDuringAFirmWaitOnlySwitchesAutoOff) {
  Start("g_ADVObject:waitMust(100) g_ADVObject:playSE(7)");
  // Discards the calls recorded by the start, so each check below sees only one frame's calls.
  Calls();
  driver_.Frame({kTalkAuto});
  EXPECT_EQ(Calls(), std::vector<std::string>{"ShowAutoIndicator(true)"});
  driver_.Frame({kTalkDecide});
  EXPECT_EQ(Calls(), std::vector<std::string>{"ShowAutoIndicator(false)"});
  EXPECT_FALSE(layer_.GetSetting().AutoFlag);
}

// Voices of the held frames are not played; the first message's is.
TEST_F(TalkLayerTest, SkipHeldFinishesThenAdvancesOnItsRepeat) {
  // With a 20-frame reveal, GetMessageWait counts down from 20.
  Layout().nextCountdown = 20;
  Start(
      "g_ADVObject:active('alpha', 0, nil)\n"
      "for i = 1, 4 do g_ADVObject:messageWithVoice('alpha', 'm' .. i, 1, nil) end");
  const int hold = 5;
  // Start used frame 1, and these frames run 2 to 4, so the loop's first skip press lands on frame
  // hold = 5.
  driver_.Frames(hold - 2);
  Calls();
  std::map<int, std::string> shown;
  bool finishedAtHold = true;
  for (int frame = hold; frame <= hold + 20; ++frame) {
    driver_.Frame({kTalkSkip});
    if (frame == hold) finishedAtHold = Layout().GetMessageWait() == 0;
    if (frame == hold + 1) { EXPECT_EQ(Layout().GetMessageWait(), 0); }
    for (const std::string& call : Calls()) {
      // rfind(x, 0) is a prefix test, so any voice played while skip is held fails here.
      EXPECT_EQ(call.rfind("PlayVoice", 0), std::string::npos) << call;
      if (call.rfind("ShowMessage", 0) == 0) shown[frame - hold] = call;
    }
  }
  EXPECT_FALSE(finishedAtHold);
  // Offsets from the first held frame: m2 comes 9 frames in, then each further message follows 5
  // frames later.
  const std::map<int, std::string> expected = {{9, "ShowMessage(0, m2, 0, 0)"},
                                               {14, "ShowMessage(0, m3, 0, 0)"},
                                               {19, "ShowMessage(0, m4, 0, 0)"}};
  EXPECT_EQ(shown, expected);
}

// After stopFast, held skip does not speed the reveal: on frame f the wait is 20 - f, reaching 0
// on frame 20, and the script does not pass the message by frame 30.
TEST_F(TalkLayerTest, StopFastHoldsSkipAndAWaitResumesWhenItComesUp) {
  Layout().nextCountdown = 20;
  Start("g_ADVObject:stopFast() g_ADVObject:messageNoName('m', nil) g_ADVObject:playSE(7)");
  for (int frame = 2; frame <= 30; ++frame) {
    driver_.Frame({kTalkSkip});
    EXPECT_EQ(Layout().GetMessageWait(), std::max(0, 20 - frame)) << frame;
  }
  EXPECT_FALSE(Called(kMarker));
  NextCase();
  // Even wait(10) does not resume while skip stays held through frame 30. It resumes on frame 31,
  // the first frame without skip.
  Start("g_ADVObject:stopFast() g_ADVObject:wait(10) g_ADVObject:playSE(7)");
  EXPECT_EQ(FrameOf(kMarker, 60, [](int f) { return f <= 30 ? Buttons{kTalkSkip} : Buttons{}; }), 31);
}

TEST_F(TalkLayerTest, HideWaitsOutTheWarmUpAndDecideOnlyShowsTheWindow) {
  // Hide pressed 30 frames after the start frame records nothing; pressed 31 frames after, it
  // hides the window. The second pass leaves the window hidden for the steps after the loop.
  for (int afterStart : {30, 31}) {
    SCOPED_TRACE(afterStart);
    NextCase();
    Start("g_ADVObject:messageNoName('m', nil) g_ADVObject:playSE(7)");
    driver_.Frames(afterStart - 1);
    Calls();
    driver_.Frame({kTalkHide});  // frame S + afterStart
    EXPECT_EQ(Calls(), afterStart == 30 ? std::vector<std::string>{} : std::vector<std::string>{"HideWindow"});
  }
  // An empty frame separates each press from the next.
  driver_.Frame();
  driver_.Frame({kTalkDecide});
  EXPECT_EQ(Calls(), std::vector<std::string>{"ShowWindow"});
  // With the window shown again, the next decide advances past the message and the script reaches
  // the marker.
  driver_.Frame();
  driver_.Frame({kTalkDecide});
  EXPECT_TRUE(Called(kMarker));
}

TEST_F(TalkLayerTest, PlayerAutoLeavesARevealedMessageAndDecideSwitchesItOff) {
  Layout().nextCountdown = 10;
  Start("for i = 1, 3 do g_ADVObject:messageNoName('m' .. i, nil) end");
  // Auto is pressed on frame 2; with a 10-frame reveal, m2 shows on frame 11.
  EXPECT_EQ(FrameOf("ShowMessage(0, m2, 0, 0)", 40, [](int f) { return f == 2 ? Buttons{kTalkAuto} : Buttons{}; }),
            11);
  driver_.Frame();
  // Decide with auto on only switches auto off: the revealed message stays, and m3 never shows
  // within the 60-frame limit (-1).
  driver_.Frame({kTalkDecide});
  EXPECT_EQ(Calls(), std::vector<std::string>{"ShowAutoIndicator(false)"});
  EXPECT_EQ(Layout().GetMessageWait(), 0);
  EXPECT_EQ(FrameOf("ShowMessage(0, m3, 0, 0)", 60), -1);
}

TEST_F(TalkLayerTest, BacklogFinishesTheRevealScrollsAndClosesBack) {
  // Each pass closes the backlog with a different button; all three must give the same close.
  const int kClosers[] = {kTalkDecide, kTalkCancel, kTalkBacklog};
  for (int closer : kClosers) {
    SCOPED_TRACE(closer);
    NextCase();
    Layout().nextCountdown = 20;
    Start("g_ADVObject:messageNoName('m', nil) g_ADVObject:playSE(7)");
    Calls();
    // Opening the backlog also finishes the running reveal, which is why the wait is 0 right
    // after.
    driver_.Frame({kTalkBacklog});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OpenBacklog", "RefreshBacklog"}));
    EXPECT_EQ(Layout().GetMessageWait(), 0);
    // Up scrolls toward older entries (ScrollBacklog(false)) and down toward newer ones, each
    // followed by a refresh on that frame.
    driver_.Frame({kTalkUp});
    driver_.Frame();
    driver_.Frame({kTalkDown});
    driver_.Frame();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ScrollBacklog(false)", "RefreshBacklog", "ScrollBacklog(true)",
                                                 "RefreshBacklog"}));
    driver_.Frame({closer});
    // Closing also records OnAdvance, and the mode returns to normal.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"CloseBacklog", "OnAdvance"}));
    EXPECT_EQ(layer_.GetControl().mode, kTalkModeNormal);
  }
}

// The script does not run on behind the backlog: its wait resumes after the close.
TEST_F(TalkLayerTest, AWaitCutByTheBacklogResumesAfterTheClose) {
  Start("g_ADVObject:wait(100) g_ADVObject:playSE(7)");
  // The wait starts on frame 1. The backlog opens on frame 5 and cuts it, the cancel on frame 10
  // closes the backlog, and the script resumes on frame 11.
  EXPECT_EQ(FrameOf(kMarker, 40, [](int f) {
              return f == 5 ? Buttons{kTalkBacklog} : f == 10 ? Buttons{kTalkCancel} : Buttons{};
            }),
            11);
}

TEST_F(TalkLayerTest, ABacklogOpenedFromAChoiceReturnsToIt) {
  Start("g_ADVObject:setSelectMessage({'a', 'b'})");
  driver_.Frame({kTalkBacklog});
  EXPECT_EQ(layer_.GetControl().mode, kTalkModeBacklog);
  // Cancel closes the backlog into the mode it was opened from, here choice mode.
  driver_.Frame({kTalkCancel});
  EXPECT_EQ(layer_.GetControl().mode, kTalkModeChoice);
}

TEST_F(TalkLayerTest, ChoiceCursorAndDecision) {
  Start(
      "g_ADVObject:setSelectMessage({'a', 'b', 'c'})\n"
      "g_ADVObject:playSE(100 + g_ADVObject:getSelectResult()) g_ADVObject:clearSelectMessage()\n"
      "g_ADVObject:playSE(200 + g_ADVObject:getSelectResult()) g_ADVObject:playSE(7)");
  // Start alone puts the layer in choice mode: the choices are cleared, then shown.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"OnScriptStart", "HideChoices", "ShowChoices(a, b, c)"}));
  EXPECT_EQ(layer_.GetControl().mode, kTalkModeChoice);
  // Decide before any cursor move records nothing and does not pick.
  driver_.Frame({kTalkDecide});
  EXPECT_TRUE(Calls().empty());
  // Up from no highlight wraps to the last of the three (2). PlaySoundEffect(0) is recorded with
  // each cursor move.
  driver_.Frame({kTalkUp});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"HighlightChoice(2)", "PlaySoundEffect(0)"}));
  driver_.Frame();
  // Down from 2 wraps to 0. The next Down moves to 1, so the decide picks index 1 and the script
  // plays 100 + 1 = 101.
  driver_.Frame({kTalkDown});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"UnhighlightChoice(2)", "HighlightChoice(0)", "PlaySoundEffect(0)"}));
  driver_.Frame();
  driver_.Frame({kTalkDown});
  Calls();
  driver_.Frame({kTalkDecide});
  // After clearSelectMessage, getSelectResult gives -1, hence 200 - 1 = 199.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"PlaySoundEffect(0)", "PlaySoundEffect(101)", "HideChoices",
                                               "PlaySoundEffect(199)", kMarker}));
}

TEST_F(TalkLayerTest, ChoicesThatAreNoListOfTextsOfferNothing) {
  const char* kCalls[] = {"setSelectMessage(5)", "setSelectMessage({'a', 3})", "setSelectMessage(nil)"};
  for (const char* call : kCalls) {
    SCOPED_TRACE(call);
    NextCase();
    Start(std::string("g_ADVObject:") + call + " g_ADVObject:playSE(7)");
    // Input that is not a list of texts opens no choice. The script still waits, and the decide on
    // frame 3 lets it reach the marker on that same frame.
    EXPECT_EQ(layer_.GetControl().mode, kTalkModeNormal);
    EXPECT_EQ(FrameOf(kMarker, 5, [](int f) { return f == 3 ? Buttons{kTalkDecide} : Buttons{}; }), 3);
  }
  Layout().Take();
  // With zero choices, moving the cursor either way records no call.
  layer_.Control().choiceCount = 0;
  layer_.MoveSelection(true);
  layer_.MoveSelection(false);
  EXPECT_TRUE(Calls().empty());
}

// The three window timings, compared as one value through the defaulted ==.
struct Timings {
  int perChar, pause, autoWait;
  bool operator==(const Timings&) const = default;
};

TEST_F(TalkLayerTest, ScriptAutoModeSavesTheTimingsOnce) {
  struct Case { const char* name; const char* script; Timings expected; int32_t mode; bool autoFlag; };
  // A nil argument keeps the current value, so "on" gives perChar 2, pause 20 and autoWait 60.
  // Switching off restores the defaults 4, 20, 120. A second "on" does not replace the saved
  // timings, so off still brings back 4, 20, 120 and not 2, 20, 60.
  const Case kCases[] = {
      {"on", "setAutoMode(true, 2, nil, 60)", {2, 20, 60}, kTalkModeScriptAuto, true},
      {"on, off", "setAutoMode(true, 2, nil, 60) g_ADVObject:setAutoMode(false, nil, nil, nil)", {4, 20, 120},
       kTalkModeNormal, false},
      {"on twice, off", "setAutoMode(true, 2, nil, 60) g_ADVObject:setAutoMode(true, 3, 5, 70) "
       "g_ADVObject:setAutoMode(false, nil, nil, nil)", {4, 20, 120}, kTalkModeNormal, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    NextCase();
    // waitMust(1000) keeps the script suspended while the settings are read.
    Start(std::string("g_ADVObject:") + c.script + " g_ADVObject:waitMust(1000)");
    const stMessageWindowSetting& s = layer_.GetSetting();
    EXPECT_EQ((Timings{s.FramesPerChar, s.PauseFrames, s.AutoWait}), c.expected);
    EXPECT_EQ(layer_.GetControl().mode, c.mode);
    EXPECT_EQ(s.AutoFlag, c.autoFlag);
    // Reset restores the same defaults whatever the script did.
    layer_.Reset();
    EXPECT_EQ((Timings{s.FramesPerChar, s.PauseFrames, s.AutoWait}), (Timings{4, 20, 120}));
    EXPECT_FALSE(s.AutoFlag);
  }
}

TEST_F(TalkLayerTest, ResetReturnsTheTalkToItsStart) {
  SetUpLayer();
  layer_.active("alpha", 1, 2);
  layer_.setMirror(1, true);
  layer_.messageNoName("m", std::nullopt);
  stMessageWindowSetting& s = layer_.GetSetting();
  TalkControl& c = layer_.Control();
  // Every field is set away from its start, so the comparison below shows which fields Reset
  // returns to their start values and which it keeps.
  c = {false, true, 12, true, true, true, true, false, true, 9, true, 3, 1, kTalkModeBacklog, kTalkModeChoice,
       true, 0, 0, 30, true, true, true, 7, 8, 9};
  s.FramesPerChar = 1;
  s.AutoFlag = true;
  Layout().Take();
  layer_.Reset();
  TalkControl expected = {true, false, 0, false, false, false, false, false, true, 9, false, 3, -1,
                          kTalkModeNormal, kTalkModeNormal, false, 0, 0, 30, true, false, false, 7, 8, 9};
  EXPECT_EQ(c, expected);
  // The window timings come back from the last three control fields, which Reset keeps: 7, 8, 9,
  // not the FramesPerChar of 1 set above.
  EXPECT_EQ((Timings{s.FramesPerChar, s.PauseFrames, s.AutoWait}), (Timings{7, 8, 9}));
  EXPECT_FALSE(s.AutoFlag);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Reset", "ShowAutoIndicator(false)"}));
  EXPECT_EQ(layer_.GetLog().Count(), 0u);
  for (const stCharaSlot& slot : layer_.GetSlots()) {
    EXPECT_FALSE(slot.used);
    EXPECT_EQ(slot.face, -1);
  }
  EXPECT_FALSE(layer_.GetMirror(1));
}

// The suspended script outlives Reset; the next start drops it (and the object its local holds).
TEST_F(TalkLayerTest, ResetKeepsTheSuspendedScriptUntilTheNextStart) {
  Start("local keep = g_ADVObject:drawImage(0, 'x', CADVPoint(), CADVRect(), false) g_ADVObject:wait(1000)");
  // After this, only the script's local holds the drawn object.
  layer_.GetDrawList()->Clear();  // only the script's local holds the object now
  const size_t live = adv_pool::LiveBlocksTotal();
  // Reset leaves the suspended thread in place, and the object is not freed.
  layer_.Reset();
  EXPECT_TRUE(layer_.GetHost().HasThread());
  EXPECT_EQ(adv_pool::LiveBlocksTotal(), live);
  files_.Add(kScenario, testsupport::WithBom("collectgarbage() g_ADVObject:wait(1000)"));
  layer_.RequestScenario(kScenario);
  driver_.Frame();
  // Starting a new scenario drops the old thread. Its collectgarbage() then frees the object, one
  // pooled block.
  EXPECT_EQ(adv_pool::LiveBlocksTotal(), live - 1);
}

TEST_F(TalkLayerTest, SkipToEndRunsTheScriptInThePressingFrame) {
  // The script makes 1000 messages, 100 waits and 10 choices, then reports the sum of the choices
  // picked.
  Start(
      "g_ADVObject:active('alpha', 0, nil) g_ADVObject:messageNoName('first', nil)\n"
      "sum = 0\n"
      "for i = 1, 1000 do\n"
      "  g_ADVObject:message('alpha', 'm', nil)\n"
      "  if i % 10 == 0 then g_ADVObject:wait(30) end\n"
      "  if i % 100 == 0 then\n"
      "    g_ADVObject:setSelectMessage({'a', 'b'})\n"
      "    sum = sum + g_ADVObject:getSelectResult()\n"
      "  end\n"
      "  if i % 50 == 0 then g_ADVObject:CHANGESPIRITBGM(i) end\n"
      "end\n"
      "g_ADVObject:CHANGESPIRITBGM(5000 + sum)");
  Calls();
  // One press runs the whole script to its end within this frame.
  driver_.Frame({kTalkSkipToEnd});
  EXPECT_TRUE(layer_.IsFinished());
  // The log ends with a single entry.
  EXPECT_EQ(layer_.GetLog().Count(), 1u);
  std::vector<std::string> expected;
  for (int i = 50; i <= 1000; i += 50) expected.push_back("CHANGESPIRITBGM(" + std::to_string(i) + ")");
  expected.push_back("CHANGESPIRITBGM(5000)");  // every choice the first
  expected.push_back("CHANGESPIRITBGM(5000)");  // handed on once after the loop
  EXPECT_EQ(Calls(), expected);
  // The choices met during the skip leave the layer in normal mode.
  EXPECT_EQ(layer_.GetControl().mode, kTalkModeNormal);
}

TEST_F(TalkLayerTest, SkipToEndStopsAScriptThatWaitsForEver) {
  testsupport::StdoutCapture out;
  // A script that never ends its waits: skip to end gives up after 100000 resumes.
  Start("g_ADVObject:wait(1)\nrepeat g_ADVObject:wait(1) until false");
  driver_.Frame({kTalkSkipToEnd});
  const std::string text = out.Text();
  EXPECT_TRUE(layer_.IsFinished());
  EXPECT_FALSE(layer_.GetHost().HasThread());
  EXPECT_EQ(text.rfind("ERROR: skip to end stopped after 100000 resumes\n\nBacktrace:\n", 0), 0u) << text;
  EXPECT_NE(text.find("at line 2"), std::string::npos) << text;
}

}  // namespace
