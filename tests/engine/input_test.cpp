// Reading the devices into logical words, and the per-frame sampling: hold counters, opposite
// directions, pad directions and layouts, bindings that never fire, the virtual mouse.
#include "engine/input.h"

#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/key_bindings.h"
#include "kit/testing/input.h"
#include "records/save_data.h"

namespace {

namespace kt = kit::testing;

constexpr int kKeyUp = 0xC8, kKeyDown = 0xD0, kKeyLeft = 0xCB, kKeyRight = 0xCD, kKeyZ = 0x2C;

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    kt::ResetInput();
    ResetInputState();
    ResetKeyBindingState();
    ResetSaveState();
  }
  void TearDown() override { kt::ResetInput(); }

  // The engine's set-up with player 1 on the keyboard and on pad 0.
  static void Start() {
    InitInput();
    g_PlayerKeyboard[0] = 1;
    g_PlayerPadNo[0] = 0;
    for (int player = 1; player < 4; ++player) g_PlayerPadNo[player] = 255;
  }
  static void Frame() {
    UpdateInput();
    SampleInput();
  }
  static void Keys(std::initializer_list<int> down) {
    for (int code : {kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyZ}) kt::SetKeyDown(code, false);
    for (int code : down) kt::SetKeyDown(code, true);
  }
};

TEST_F(Input, KeyEdgesAndHoldCounts) {
  Start();
  kt::SetKeyDown(kKeyZ, true);
  const int kHold[] = {0, 1, 2};
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    Frame();
    EXPECT_EQ(g_ButtonHoldFrames[kButtonIndexDecide], kHold[frame]);
    EXPECT_EQ((g_ButtonEdges[0].Pressed & kButtonDecide) != 0, frame == 0);
    EXPECT_EQ((g_ButtonEdges[0].Held & kButtonDecide) != 0, frame > 0);
    EXPECT_EQ(g_NewKeyCount, frame == 0 ? 1 : 0);
  }
  EXPECT_EQ(g_NewKeys[0], kKeyZ);
  kt::SetKeyDown(kKeyZ, false);
  Frame();
  EXPECT_EQ(g_ButtonHoldFrames[kButtonIndexDecide], 0);
  EXPECT_TRUE(g_ButtonEdges[0].Released & kButtonDecide);
  Frame();
  EXPECT_TRUE(g_ButtonEdges[0].NotHeld & kButtonDecide);
  EXPECT_FALSE(g_ButtonEdges[0].Released & kButtonDecide);
}

TEST_F(Input, NewKeysAreAscending) {
  Start();
  kt::SetKeyDown(0xC8, true);
  kt::SetKeyDown(0x01, true);
  kt::SetKeyDown(0x39, true);
  Frame();
  ASSERT_EQ(g_NewKeyCount, 3);
  EXPECT_EQ(g_NewKeys[0], 0x01);
  EXPECT_EQ(g_NewKeys[1], 0x39);
  EXPECT_EQ(g_NewKeys[2], 0xC8);
}

TEST_F(Input, MouseHoldCountsAndButtons) {
  Start();
  kt::SetMouseButtons(1);
  const int kLeft[] = {1, 2, 3};
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    EXPECT_EQ(g_MouseHoldFrames[0], kLeft[frame]);
    EXPECT_EQ(g_MouseHoldFrames[1], 0);
  }
  kt::SetMouseButtons(2 | 4);
  Frame();
  EXPECT_EQ(g_MouseHoldFrames[0], 0);
  EXPECT_EQ(g_MouseHoldFrames[1], 1);
  EXPECT_EQ(g_MouseState.Middle, 1);
}

TEST_F(Input, OppositeDirections) {
  struct Case { const char* name; std::initializer_list<int> before, now; uint32_t expected; };
  const Case kCases[] = {
      {"left held, then right too", {kKeyLeft}, {kKeyLeft, kKeyRight}, kButtonLeft},
      {"right held, then left too", {kKeyRight}, {kKeyLeft, kKeyRight}, kButtonRight},
      {"left and right from rest", {}, {kKeyLeft, kKeyRight}, kButtonRight},
      {"up and down from rest", {}, {kKeyUp, kKeyDown}, kButtonUp},
      {"down held, then up too", {kKeyDown}, {kKeyUp, kKeyDown}, kButtonDown},
      {"up held, then down too", {kKeyUp}, {kKeyUp, kKeyDown}, kButtonUp},
      {"all four from rest", {}, {kKeyUp, kKeyDown, kKeyLeft, kKeyRight}, kButtonUp | kButtonRight},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetInputState();
    Start();
    Keys(c.before);
    Frame();
    Keys(c.now);
    Frame();
    EXPECT_EQ(g_ButtonWords[0] & 0xF, c.expected);
    Frame();  // the kept direction stays while both are held
    EXPECT_EQ(g_ButtonWords[0] & 0xF, c.expected);
  }
}

TEST_F(Input, PadDirectionsFromStickAndHat) {
  struct Case { const char* name; int x, y, hat; uint32_t padBits; };
  const Case kCases[] = {
      // The sector of (0.5, 0.5) is plain right: the arc tangent truncates inputs below 1 to angle 0.
      {"stick half-way up and right", 500, -500, -1, kPadUp | kPadRight},
      {"stick inside the dead zone", 300, -300, -1, 0},
      {"stick full down", 0, 1000, -1, kPadDown},
      {"hat at 45 degrees", 0, 0, 4500, kPadUp | kPadRight},
      {"hat at 135 degrees", 0, 0, 13500, kPadRight | kPadDown},
      {"hat at 60 degrees: only the sector", 0, 0, 6000, kPadUp | kPadRight},
      {"hat at 270 degrees", 0, 0, 27000, kPadLeft},
      {"hat wins over the stick for the sector", 1000, 0, 0, kPadUp | kPadRight},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    kt::ResetInput();
    ResetInputState();
    int pad = kt::ConnectPad();
    Start();
    kt::SetPadAxes(pad, c.x, c.y);
    kt::SetPadHat(pad, c.hat);
    Frame();
    EXPECT_EQ(g_PadBits[0], c.padBits);
    auto bit = [&](uint32_t padBit, uint32_t button) { return (c.padBits & padBit) ? button : 0u; };
    uint32_t logical = bit(kPadUp, kButtonUp) | bit(kPadDown, kButtonDown) | bit(kPadLeft, kButtonLeft) |
                       bit(kPadRight, kButtonRight);
    EXPECT_EQ(g_ButtonWords[0] & 0xF, logical);
  }
}

TEST_F(Input, PadStateToBitsTable) {
  kit::PadState state;
  state.POV[0] = 1000;  // not one of the eight positions
  state.Buttons[0] = 0x80;
  state.Buttons[23] = 0x80;
  state.Buttons[24] = 0x80;  // beyond the 24 buttons read
  state.Buttons[1] = 0x7F;   // only the high bit counts
  EXPECT_EQ(PadStateToBits(state), 1u << 4 | 1u << 27);
  state = kit::PadState{};
  state.X = -1;
  state.Y = 1;
  state.POV[0] = 31500;
  EXPECT_EQ(PadStateToBits(state), kPadLeft | kPadDown | kPadUp);
}

TEST_F(Input, FailedPadReadFallsBackToTheMask) {
  int pad = kt::ConnectPad();
  Start();
  kt::SetPadButton(pad, 1, true);  // B: pad button index 0 of the XInput layout, bound to decide
  kt::SetPadAxes(pad, -1000, 0);
  kt::SetPadReadFails(pad, true);
  Frame();
  EXPECT_EQ(g_PadBits[0], kPadLeft | 1u << 5);
  EXPECT_EQ(g_ButtonWords[0], kButtonDecide | kButtonLeft);
}

// The layouts by pad kind: a few telling rows, then what holds for every layout. Pad button number n is
// pad input bit 1 << (n + 3); indices 16..19 stay free for the pad's own directions.
TEST_F(Input, ThreeDefaultPadLayouts) {
  kt::ConnectPad();                               // XInput kind
  kt::ConnectPad({false, 0x054C, 0x05C4});        // DUALSHOCK 4
  kt::ConnectPad({false, 0x054C, 0x0268});        // another DirectInput pad
  Start();
  ASSERT_EQ(g_PadCount, 3);
  ASSERT_EQ(g_PadNames, (std::vector<std::string>{"PAD1", "PAD2", "PAD3"}));
  auto number = [](uint32_t bit) { return bit ? std::countr_zero(bit) - 3 : 0; };
  struct Row { const char* name; int pad, index, buttonNumber; };
  const Row kRows[] = {
      {"XInput decide is B", 0, 0, 2},       {"XInput index 6 is unlaid", 0, 6, 0},
      {"DS4 decide is the circle", 1, 0, 3}, {"DS4 index 15 is the last laid", 1, 15, 16},
      {"other pads: decide is button 1", 2, 0, 1}, {"other pads: index 8", 2, 8, 4},
  };
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(number(g_PadLayouts.at(g_PadNames[r.pad]).Bits[r.index]), r.buttonNumber);
  }
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    const stPadLayout& layout = g_PadLayouts.at(g_PadNames[p]);
    uint32_t seen = 0;
    for (int i = 0; i < 20; ++i) {
      const uint32_t bit = layout.Bits[i];
      EXPECT_TRUE(i < 16 || bit == 0) << "index " << i << " is left to the directions";
      if (bit == 0) continue;
      EXPECT_EQ(std::popcount(bit), 1) << "index " << i;
      EXPECT_GE(bit, 1u << 4) << "index " << i << " is a button, not a direction";
      EXPECT_EQ(seen & bit, 0u) << "index " << i << " shares its button";
      seen |= bit;
    }
  }
}

TEST_F(Input, EachPadUsesItsOwnLayout) {
  int xinput = kt::ConnectPad();
  int ds4 = kt::ConnectPad({false, 0x054C, 0x05C4});
  Start();
  g_PlayerPadNo[1] = 1;
  // The same physical button (the third) is pad button index 2 on the XInput pad, index 0 on the DS4.
  kt::SetPadButton(xinput, 2, true);
  kt::SetPadButton(ds4, 2, true);
  Frame();
  EXPECT_TRUE(TestPadButton(0, 2));
  EXPECT_FALSE(TestPadButton(0, 0));
  EXPECT_TRUE(TestPadButton(1, 0));
  EXPECT_FALSE(TestPadButton(1, 2));
  EXPECT_FALSE(TestPadButton(1, 6 + 20));
  EXPECT_TRUE(g_ButtonWords[1] & kButtonDecide);    // player 2's pad binding 0 on the DS4
  EXPECT_FALSE(g_ButtonWords[0] & kButtonDecide);
}

TEST_F(Input, UnboundKeysAndPadButtonsNeverFire) {
  int pad = kt::ConnectPad();
  Start();
  g_KeyBindings[0][5] = 0;      // cancel: no key
  g_PadBindings[0][5] = 255;    // cancel: no pad button
  g_PadBindings[0][4] = 255;    // decide: no pad button
  kt::SetKeyDown(0, true);
  for (int b = 0; b < 32; ++b) kt::SetPadButton(pad, b, true);
  Frame();
  EXPECT_FALSE(g_ButtonWords[0] & (kButtonCancel | kButtonDecide));
  EXPECT_FALSE(TestPadBinding(0xFFFFFFF0u, 0, 4));
  EXPECT_TRUE(g_ButtonWords[0] & kButtonMagic);  // still bound to pad button index 2
}

TEST_F(Input, BindingsOutOfRangeAreIgnored) {
  int pad = kt::ConnectPad();
  Start();
  g_KeyBindings[0][4] = 256;
  g_KeyBindings[0][5] = -1;
  g_KeyBindings[0][6] = 100000;
  g_PadBindings[0][7] = 20;
  g_PadBindings[0][8] = -1;
  g_PadBindings[0][9] = 1 << 30;
  for (int code = 0; code < 256; ++code) kt::SetKeyDown(code, true);
  for (int b = 0; b < 32; ++b) kt::SetPadButton(pad, b, true);

  g_PlayerPadNo[0] = 255;  // the keyboard alone
  Frame();
  Frame();  // a bad binding is reported once and still ignored afterwards
  EXPECT_EQ(g_ButtonWords[0] & (kButtonDecide | kButtonCancel | kButtonMagic), 0u);
  EXPECT_TRUE(g_ButtonWords[0] & kButtonSpirit);

  g_PlayerPadNo[0] = 0;  // the pad alone
  g_PlayerKeyboard[0] = 0;
  Frame();
  EXPECT_EQ(g_ButtonWords[0] & (kButtonSpirit | kButtonAttack | kButtonChangeSpirit), 0u);
  EXPECT_TRUE(g_ButtonWords[0] & kButtonDecide);
  EXPECT_FALSE(TestPadBinding(0xFFFFFFF0u, 0, 20));
  EXPECT_FALSE(TestPadBinding(0xFFFFFFF0u, 0, -1));
  EXPECT_FALSE(TestPadBinding(0xFFFFFFF0u, 4, 4));
  EXPECT_FALSE(TestPadBinding(0xFFFFFFF0u, -1, 4));
  EXPECT_FALSE(TestPadButton(0, 20));
  EXPECT_FALSE(TestPadButton(0, -1));
  EXPECT_FALSE(TestPadButton(4, 0));
  g_PlayerPadNo[0] = 7;  // beyond the pads in use
  EXPECT_FALSE(TestPadButton(0, 0));
  EXPECT_FALSE(TestPadBinding(0xFFFFFFF0u, 0, 4));
}

TEST_F(Input, InputDisabledReadsNothing) {
  int pad = kt::ConnectPad();
  Start();
  kt::SetKeyDown(kKeyZ, true);
  kt::SetPadButton(pad, 1, true);
  g_InputDisabled = 1;
  Frame();
  EXPECT_EQ(g_KeyState[kKeyZ], 0);
  EXPECT_EQ(g_PadBits[0], 0u);
  EXPECT_EQ(g_ButtonWords[0], 0u);
  g_InputDisabled = 0;
  Frame();
  EXPECT_EQ(g_ButtonWords[0], kButtonDecide);
}

// The engine's default bindings: every player on the same pad row, whose directions come from the pad's
// own direction input and whose last four slots never fire; player 1 alone on keys, a few of them telling.
TEST_F(Input, InitInputDefaults) {
  for (int i = 0; i < 5; ++i) kt::ConnectPad();
  InitInput();
  EXPECT_EQ(g_PadCount, 4);
  for (int player = 0; player < 4; ++player) {
    SCOPED_TRACE(player);
    for (int slot = 0; slot < 20; ++slot) {
      const int index = g_PadBindings[player][slot];
      EXPECT_EQ(index, g_PadBindings[0][slot]) << "slot " << slot;
      const bool fits = slot < 4    ? index == 16 + slot
                        : slot >= 16 ? index == kUnboundPadButton
                                     : index >= 0 && index < 16;
      EXPECT_TRUE(fits) << "slot " << slot << ": " << index;
      EXPECT_TRUE(player == 0 || g_KeyBindings[player][slot] == 0) << "slot " << slot;
    }
  }
  struct Row { const char* name; int slot, key; };
  const Row kKeys[] = {{"up", 0, kKeyUp}, {"right", 3, kKeyRight}, {"decide on Z", 4, kKeyZ},
                       {"slot 7 on Escape", 7, 0x01}, {"slot 8 unbound", 8, 0}};
  for (const Row& r : kKeys) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(g_KeyBindings[0][r.slot], r.key);
  }
  // A third of the axis is the dead zone of every pad in use.
  kit::PadState state;
  kt::SetPadAxes(4, 330, 340);
  ASSERT_EQ(DxGetPadState(4, &state), 0);
  EXPECT_EQ(state.X, 0);
  EXPECT_EQ(state.Y, 340);
}

TEST_F(Input, VirtualMouseFollowsTheConfiguredWindowSize) {
  struct Case { const char* name; int width, height, x, y; float vx, vy; };
  const Case kCases[] = {
      {"1280x720 centre", 1280, 720, 640, 360, 960.0f, 540.0f},
      {"1920x1080 corner", 1920, 1080, 1919, 1079, 1919.0f, 1079.0f},
      {"960x540", 960, 540, 480, 0, 960.0f, 0.0f},
      {"outside the window", 1280, 720, -64, 800, -96.0f, 1200.0f},
      {"no configured size", 0, 0, 100, 50, 100.0f, 50.0f},
  };
  Start();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_GlobalSaveData.ScreenWidth = c.width;
    g_GlobalSaveData.ScreenHeight = c.height;
    kt::SetMousePosition(c.x, c.y);
    Frame();
    EXPECT_FLOAT_EQ(g_MouseVirtualX, c.vx);
    EXPECT_FLOAT_EQ(g_MouseVirtualY, c.vy);
  }
}

}  // namespace
