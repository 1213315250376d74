// The talk buttons driven through the engine's input sampling: state bits, repeat timing, pad directions
// against held keys, aliases, and bindings and indexes that must not be used.
#include "advtalk/layer/InputFunctionLayer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/input.h"
#include "gameflow/key_map.h"
#include "kit/dx_log.h"
#include "kit/testing/input.h"
#include "support/temp_folder.h"

namespace {

namespace kt = kit::testing;

constexpr int kKeyUp = 0xC8, kKeyZ = 0x2C, kKeyI = 0x17;
constexpr uint8_t kPressedFrame =
    1 << kTalkStatePressed | 1 << kTalkStateDown | 1 << kTalkStateRepeat;
constexpr uint8_t kHeldFrame = 1 << kTalkStateHeld | 1 << kTalkStateDown;
constexpr uint8_t kReleasedFrame = 1 << kTalkStateReleased | 1 << kTalkStateUp;
constexpr uint8_t kIdleFrame = 1 << kTalkStateIdle | 1 << kTalkStateUp;

class TalkButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    kt::ResetInput();
    ResetInputState();
    ResetKeyMapState();
  }
  void TearDown() override { kt::ResetInput(); }

  // Player 1 on the keyboard and on the first pad, as the engine sets them up.
  static void StartInput() {
    InitInput();
    g_PlayerKeyboard[0] = 1;
    g_PlayerPadNo[0] = 0;
    for (int player = 1; player < 4; ++player) g_PlayerPadNo[player] = 255;
  }
  // One frame: the engine reads and samples the devices, then the talk buttons follow.
  void Frame() {
    UpdateInput();
    SampleInput();
    layer_->Update();
  }

  std::shared_ptr<InputFunctionLayer> layer_ = MakeInputFunctionLayer();
};

TEST_F(TalkButtons, StateBitsOfAKeyHeldForThreeFrames) {
  StartInput();
  layer_->AddKeyCode(4, kKeyZ);
  struct Step { bool down; uint8_t state; };
  const Step kSteps[] = {{true, kPressedFrame}, {true, kHeldFrame},  {true, kHeldFrame},
                         {false, kReleasedFrame}, {false, kIdleFrame}, {true, kPressedFrame}};
  int frame = 0;
  for (const Step& step : kSteps) {
    SCOPED_TRACE(++frame);
    kt::SetKeyDown(kKeyZ, step.down);
    Frame();
    EXPECT_EQ(layer_->GetState(4), step.state);
    EXPECT_EQ(layer_->GetState(5), kIdleFrame);  // an unbound button
  }
}

TEST_F(TalkButtons, RepeatTicksWhileHeld) {
  struct Case { const char* name; bool setRepeat; uint8_t delay, interval; int frames; std::vector<int> ticks; };
  const Case kCases[] = {
      {"defaults", false, 0, 0, 65, {1, 40, 50, 60}},
      {"delay 5, interval 5", true, 5, 5, 22, {1, 10, 15, 20}},
      // Past 256 frames too: a wrapping hold count would pass for a fresh press.
      {"interval 0: only the first frame", true, 30, 0, 300, {1}},
      {"delay 255: only the first frame", true, 255, 10, 300, {1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    kt::ResetInput();
    ResetInputState();
    StartInput();
    layer_ = MakeInputFunctionLayer();
    layer_->AddKeyCode(7, kKeyZ);
    if (c.setRepeat) layer_->SetRepeat(7, c.delay, c.interval);
    kt::SetKeyDown(kKeyZ, true);
    std::vector<int> ticks;
    for (int frame = 1; frame <= c.frames; ++frame) {
      Frame();
      if (layer_->TestState(7, kTalkStateRepeat)) ticks.push_back(frame);
    }
    EXPECT_EQ(ticks, c.ticks);
  }
}

// A pad direction counts only on the update in which it went down; a bound key counts while held.
TEST_F(TalkButtons, PadDirectionOnceAgainstArrowKeyHeld) {
  int pad = kt::ConnectPad();
  StartInput();
  layer_->AddKeyCode(0, kKeyUp);
  kt::SetPadHat(pad, 0);
  for (int frame = 1; frame <= 4; ++frame) {
    SCOPED_TRACE(frame);
    Frame();
    EXPECT_EQ(layer_->TestState(0, kTalkStateDown), frame == 1);
  }
  kt::SetPadHat(pad, -1);
  Frame();
  kt::SetKeyDown(kKeyUp, true);
  for (int frame = 1; frame <= 4; ++frame) {
    SCOPED_TRACE(frame);
    Frame();
    EXPECT_TRUE(layer_->TestState(0, kTalkStateDown));
  }
}

TEST_F(TalkButtons, EachDirectionPressesItsButton) {
  struct Case { const char* name; int hat; int button; };
  const Case kCases[] = {{"up", 0, 0}, {"down", 18000, 1}, {"right", 9000, 2}, {"left", 27000, 3}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    kt::ResetInput();
    ResetInputState();
    int pad = kt::ConnectPad();
    StartInput();
    layer_ = MakeInputFunctionLayer();
    Frame();
    kt::SetPadHat(pad, c.hat);
    Frame();
    for (int button = 0; button < 4; ++button)
      EXPECT_EQ(layer_->TestState(button, kTalkStatePressed), button == c.button) << "button " << button;
  }
}

TEST_F(TalkButtons, PadButtonCountsWhileHeld) {
  int pad = kt::ConnectPad();
  StartInput();
  layer_->AddPadCode(4, 0);  // pad-layout index 0 is the XInput kind's button 1
  kt::SetPadButton(pad, 1, true);
  Frame();
  EXPECT_EQ(layer_->GetState(4), kPressedFrame);
  Frame();
  EXPECT_EQ(layer_->GetState(4), kHeldFrame);
  kt::SetPadButton(pad, 1, false);
  Frame();
  EXPECT_EQ(layer_->GetState(4), kReleasedFrame);
}

// Button 11 is set before button 0 in an update, yet presses with it, by key and by pad direction.
TEST_F(TalkButtons, AliasFollowsButtonZeroInTheSameUpdate) {
  for (bool byPad : {false, true}) {
    SCOPED_TRACE(byPad ? "pad direction" : "key");
    kt::ResetInput();
    ResetInputState();
    int pad = kt::ConnectPad();
    StartInput();
    layer_ = MakeInputFunctionLayer();
    layer_->AddKeyCode(0, kKeyUp);
    layer_->AddAlias(11, 0);
    Frame();
    if (byPad)
      kt::SetPadHat(pad, 0);
    else
      kt::SetKeyDown(kKeyUp, true);
    Frame();
    EXPECT_EQ(layer_->GetState(0), kPressedFrame);
    EXPECT_EQ(layer_->GetState(11), kPressedFrame);
    Frame();
    uint8_t second = byPad ? kReleasedFrame : kHeldFrame;
    EXPECT_EQ(layer_->GetState(0), second);
    EXPECT_EQ(layer_->GetState(11), second);
  }
}

// An alias brings in the named button's own inputs only, so chains stop after one step and cycles end.
TEST_F(TalkButtons, AliasesDoNotChain) {
  StartInput();
  layer_->AddKeyCode(4, kKeyZ);
  layer_->AddAlias(12, 4);
  layer_->AddAlias(11, 12);
  layer_->AddAlias(12, 11);
  layer_->AddAlias(10, 10);
  kt::SetKeyDown(kKeyZ, true);
  Frame();
  EXPECT_TRUE(layer_->TestState(4, kTalkStateDown));
  EXPECT_TRUE(layer_->TestState(12, kTalkStateDown));
  EXPECT_FALSE(layer_->TestState(11, kTalkStateDown));
  EXPECT_FALSE(layer_->TestState(10, kTalkStateDown));
}

TEST_F(TalkButtons, ClearingDropsEveryBinding) {
  int pad = kt::ConnectPad();
  StartInput();
  layer_->AddKeyCode(4, kKeyZ);
  layer_->AddPadCode(5, 0);
  layer_->AddKeyCode(6, kKeyI);
  layer_->AddAlias(6, 4);
  layer_->ClearKeyCodes();
  layer_->ClearPadCodes();
  layer_->ClearAliases();
  kt::SetKeyDown(kKeyZ, true);
  kt::SetKeyDown(kKeyI, true);
  kt::SetPadButton(pad, 1, true);
  Frame();
  for (int button = 4; button <= 6; ++button) EXPECT_EQ(layer_->GetState(button), kIdleFrame) << button;
}

TEST_F(TalkButtons, TestStateBits) {
  StartInput();
  layer_->AddKeyCode(4, kKeyZ);
  kt::SetKeyDown(kKeyZ, true);
  Frame();
  struct Case { int bit; bool expected; };
  const Case kCases[] = {{1, true},   {4, true},  {6, true},      {7, false},      {0, false},
                         {8, false},  {31, false}, {-1, false},   {INT_MIN, false}, {INT_MAX, false}};
  for (const Case& c : kCases) EXPECT_EQ(layer_->TestState(4, c.bit), c.expected) << "bit " << c.bit;
  Frame();
  EXPECT_FALSE(layer_->TestState(4, kTalkStateRepeat));
}

// Bad bindings and indexes: the keyboard array is never read outside its 256 entries, no list or record
// outside the 13 buttons is touched, and each refused code or alias leaves one line in the log.
TEST_F(TalkButtons, BadBindingsAndIndexesAreRefused) {
  testsupport::TempFolder folder;
  DxSetLogFolder(folder.WidePath().c_str());
  int pad = kt::ConnectPad();
  StartInput();
  for (int code : {256, -1, 0x10000, 0}) layer_->AddKeyCode(4, code);
  layer_->AddAlias(5, 13);
  layer_->AddAlias(5, -1);
  for (int button : {-1, 13, INT_MAX, INT_MIN}) {
    layer_->AddKeyCode(button, kKeyZ);
    layer_->AddPadCode(button, 0);
    layer_->AddAlias(button, 0);
    layer_->SetRepeat(button, 1, 1);
  }
  layer_->AddPadCode(6, 20);
  layer_->AddPadCode(6, -1);
  for (int code = 0; code < 256; ++code) kt::SetKeyDown(code, true);
  for (int b = 0; b < 32; ++b) kt::SetPadButton(pad, b, true);
  Frame();
  Frame();
  for (int button = 4; button <= 6; ++button) EXPECT_EQ(layer_->GetState(button), kIdleFrame) << button;
  for (int button : {-1, 13, INT_MAX, INT_MIN}) {
    EXPECT_EQ(layer_->GetState(button), 0) << button;
    EXPECT_FALSE(layer_->TestState(button, kTalkStateIdle)) << button;
  }
  DxSetLogFolder(nullptr);
  std::string log = folder.Read("Log.txt");
  std::vector<std::string> expected = {"scan code 256 ", "scan code -1 ", "scan code 65536 ", "alias 13 ",
                                       "alias -1 "};
  size_t lines = 0;
  for (size_t at = log.find("Talk buttons:"); at != std::string::npos; at = log.find("Talk buttons:", at + 1))
    ++lines;
  EXPECT_EQ(lines, expected.size()) << log;
  for (const std::string& text : expected) EXPECT_NE(log.find(text), std::string::npos) << text;
}

}  // namespace
