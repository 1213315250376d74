// The kit's input calls fed by injection: keyboard, mouse, virtual pads and SDL's virtual controllers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/dx_input.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"
#include "kit/testing/input.h"

namespace {

namespace kt = kit::testing;

// Each test starts headless with all injected input cleared. It ends by shutting the kit down and
// clearing again, so no key, pad or controller left by one test reaches the next.
class KitInput : public ::testing::Test {
 protected:
  void SetUp() override {
    kt::EnableHeadless();
    kt::ResetInput();
  }
  void TearDown() override {
    // Shutdown comes before the reset: it lets go of SDL controllers while SDL is still running.
    // The reset then clears what shutdown keeps, such as virtual pads, as the shutdown test
    // further down shows.
    DxShutdown();
    kt::ResetInput();
  }
};

// The keyboard array holds one entry per code, 1 when down and 0 when up. Codes outside 0..255 are
// dropped rather than written, and a null array is refused.
TEST_F(KitInput, KeyboardArrayFollowsInjectedKeys) {
  uint8_t keys[256];
  kt::SetKeyDown(0x2C, true);
  kt::SetKeyDown(0x9D, true);
  kt::SetKeyDown(256, true);  // no such code: ignored
  // A negative code is out of range too, so it must not touch any entry.
  kt::SetKeyDown(-1, true);
  ASSERT_EQ(DxGetKeyboardState(keys), 0);
  // All 256 entries are checked, so a stray write from the out-of-range codes, or a key left from
  // another test, shows up here.
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(keys[code], (code == 0x2C || code == 0x9D) ? 1 : 0);
  }
  // Releasing one key must leave the other held, so the state is per code and not shared.
  kt::SetKeyDown(0x2C, false);
  DxGetKeyboardState(keys);
  EXPECT_EQ(keys[0x2C], 0);
  EXPECT_EQ(keys[0x9D], 1);
  EXPECT_EQ(DxGetKeyboardState(nullptr), -1);
}

TEST_F(KitInput, MousePositionButtonsAndWheel) {
  kt::SetMousePosition(640, 360);
  // Buttons are a bit mask: left (1) with middle (4) held reads back as 5.
  kt::SetMouseButtons(1 | 4);
  int x = 0, y = 0;
  ASSERT_EQ(DxGetMousePosition(&x, &y), 0);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 360);
  EXPECT_EQ(DxGetMouseButtons(), 5);
  // One null pointer is enough for the call to fail.
  EXPECT_EQ(DxGetMousePosition(nullptr, &y), -1);

  // Wheel turns add up: 2 then -5 gives -3. Reading with 0 leaves the count as it is, and reading
  // with 1 returns it and resets it, so the next read gives 0.
  kt::TurnMouseWheel(2);
  kt::TurnMouseWheel(-5);
  EXPECT_EQ(DxGetMouseWheel(0), -3);  // read without reset keeps counting
  EXPECT_EQ(DxGetMouseWheel(1), -3);
  EXPECT_EQ(DxGetMouseWheel(1), 0);
}

// One button of one device as a test drives it and as the game's once-a-frame read sees it.
struct LatchedDevice {
  const char* name;
  std::function<void()> plugIn;  // after the reset, before a case's first change
  // Presses (true) or releases (false) the button as an injection, without any read.
  std::function<void(bool down)> set;
  // Performs the game's read for one frame and says whether the button counts as down.
  std::function<bool()> read;
};

// What happens to the button between two reads ("d" down, "u" up, in order), and what the read after it
// reports.
struct LatchStep {
  // Each 'd' or 'u' is applied in turn before the read; an empty string means no change.
  const char* changes;
  bool readsDown;
};
struct LatchCase {
  const char* name;
  std::vector<LatchStep> steps;
};

// The rule these cases check is that a read reports down when the button is down now or went down
// since the previous read. So "du" reads down once and then up, "dudu" still gives one down read,
// and "udu" after a held press reads down once more even though the button ends up.
const LatchCase kLatchCases[] = {
    {"press and release between two reads: down, then up", {{"du", true}, {"", false}, {"", false}}},
    {"held across reads", {{"d", true}, {"", true}, {"u", false}, {"", false}}},
    {"press, release, press between two reads: held", {{"dud", true}, {"", true}, {"u", false}}},
    {"two taps between two reads count once", {{"dudu", true}, {"", false}}},
    {"released and pressed again while held: still held", {{"d", true}, {"ud", true}, {"u", false}}},
    {"released, then tapped between two reads", {{"d", true}, {"udu", true}, {"", false}}},
    {"a tap frames after a held press", {{"d", true}, {"u", false}, {"", false}, {"du", true}, {"", false}}},
};

// Pads are numbered from 1; number 0 is refused, as the no-pad test shows.
int PadNumber() { return 1; }  // the first virtual pad or SDL controller plugged in

// A failed state read counts as up, and a pressed button is exactly 0x80.
bool PadButtonDown(int button) {
  kit::PadState state;
  return DxGetPadState(PadNumber(), &state) == 0 && state.Buttons[button] == 0x80;
}

// Each device's own path to the latch: injected keys and mouse buttons, a virtual pad read whole or as a
// mask, and an SDL controller's button, d-pad and trigger events.
std::vector<LatchedDevice> LatchedDevices(int* controller) {
  // The setters are built before any controller exists, so they capture the pointer and read the
  // id only when called, after plugIn has stored it.
  auto attach = [controller] {
    *controller = kt::AttachSdlController();
    DxGetPadCount();  // takes the controller into a slot
  };
  auto controllerButton = [controller](kt::ControllerButton b) {
    return [controller, b](bool down) { kt::SetSdlControllerButton(*controller, b, down); };
  };
  // The mask device relies on button n sitting at bit n + 4, so button 0 is 1u << 4, matching the
  // hat and buttons test. The middle-mouse device holds the right button from plugIn on, and its
  // read wants exactly 2 | 4, so latching the middle button must not disturb the held right one.
  return {
      {"key Z", [] {}, [](bool down) { kt::SetKeyDown(0x2C, down); },
       [] {
         uint8_t keys[256];
         // 0x2C is Z's code in the scancode table.
         return DxGetKeyboardState(keys) == 0 && keys[0x2C] == 1;
       }},
      {"left mouse button", [] {}, [](bool down) { kt::SetMouseButtons(down ? 1 : 0); },
       [] { return (DxGetMouseButtons() & 1) != 0; }},
      {"middle mouse button beside a held right one", [] { kt::SetMouseButtons(2); },
       [](bool down) { kt::SetMouseButtons(down ? 2 | 4 : 2); },
       [] { return DxGetMouseButtons() == (2 | 4); }},
      {"virtual pad button 3", [] { kt::ConnectPad(); },
       [](bool down) { kt::SetPadButton(PadNumber(), 3, down); }, [] { return PadButtonDown(3); }},
      {"virtual pad button 0 by mask", [] { kt::ConnectPad(); },
       [](bool down) { kt::SetPadButton(PadNumber(), 0, down); },
       [] { return DxGetPadButtonMask(PadNumber()) == 1u << 4; }},
      {"SDL controller A", attach, controllerButton(kt::ControllerButton::A),
       [] { return PadButtonDown(0); }},
      {"SDL controller d-pad left", attach, controllerButton(kt::ControllerButton::DpadLeft),
       [] {
         kit::PadState state;
         // POV is in hundredths of a degree clockwise from up, so 27000 is left, just as 4500 is
         // up and right further down.
         return DxGetPadState(PadNumber(), &state) == 0 && state.POV[0] == 27000u;
       }},
      {"SDL controller right trigger", attach,
       [controller](bool down) {
         // A full trigger (32767) counts as pressed and the lowest value (-32768) as released. The
         // trigger is read as button 11, the RT entry of the controller test.
         kt::SetSdlControllerAxis(*controller, kt::ControllerAxis::RightTrigger, down ? 32767 : -32768);
       },
       [] { return PadButtonDown(11); }},
  };
}

// The game reads input once a frame; every press between two reads is seen by one of them, on every device.
TEST_F(KitInput, EveryPressBetweenTwoReadsIsReadOnce) {
  // Stays -1 until a case's plugIn attaches a controller. It is shared by every device's setters
  // through the pointer.
  int controller = -1;
  for (const LatchedDevice& device : LatchedDevices(&controller)) {
    for (const LatchCase& c : kLatchCases) {
      SCOPED_TRACE(std::string(device.name) + ": " + c.name);
      // The reset comes before every case, so each starts with nothing plugged in and no latched
      // press left from the last one; plugIn then adds what the device needs.
      kt::ResetInput();
      device.plugIn();
      // The first read must be up, proving that no press survived the reset.
      ASSERT_FALSE(device.read());
      for (size_t read = 0; read < c.steps.size(); ++read) {
        for (const char* change = c.steps[read].changes; *change; ++change) device.set(*change == 'd');
        EXPECT_EQ(device.read(), c.steps[read].readsDown) << "read " << read + 1;
      }
    }
  }
}

// With no pad, every pad call fails, as do numbers out of range: 0 and 17, since numbers run
// 1..16. DxGetPadGuids takes a 0-based index, and the mask gives 0 rather than an error.
TEST_F(KitInput, NoPadConnected) {
  kit::PadState state;
  EXPECT_EQ(DxGetPadCount(), 0);
  EXPECT_EQ(DxGetPadState(1, &state), -1);
  EXPECT_EQ(DxGetPadButtonMask(1), 0u);
  EXPECT_EQ(DxGetPadGuids(0, nullptr, nullptr), -1);
  EXPECT_EQ(DxGetPadXInputState(1), -1);
  EXPECT_EQ(DxGetPadState(0, &state), -1);
  EXPECT_EQ(DxGetPadState(17, &state), -1);
  EXPECT_EQ(DxSetPadDeadZone(0, 0.5), -1);
  EXPECT_EQ(DxSetPadDeadZone(17, 0.5), -1);
}

TEST_F(KitInput, PadNumbersStayPutAcrossHotPlugging) {
  EXPECT_EQ(kt::ConnectPad(), 1);
  EXPECT_EQ(kt::ConnectPad(), 2);
  EXPECT_EQ(DxGetPadCount(), 2);
  kt::DisconnectPad(1);
  // The count here follows the highest number in use, not the pads connected: only pad 2 is on,
  // and it reads 2.
  EXPECT_EQ(DxGetPadCount(), 2);  // pad 2 keeps its number
  kit::PadState state;
  EXPECT_EQ(DxGetPadState(1, &state), -1);
  EXPECT_EQ(DxGetPadState(2, &state), 0);
  EXPECT_EQ(kt::ConnectPad(), 1);  // the next pad fills the gap
  kt::DisconnectPad(2);
  EXPECT_EQ(DxGetPadCount(), 1);
  // These fifteen pads take numbers 2..16, so a seventeenth is refused with -1.
  for (int i = 1; i < 16; ++i) kt::ConnectPad();
  EXPECT_EQ(kt::ConnectPad(), -1);
  EXPECT_EQ(DxGetPadCount(), 16);
}

// Axes run from -1000 to 1000, and a dead zone of 1/3 zeroes anything up to 333. Values past it
// are passed on unscaled (334 stays 334) and clamped at 1000. The same threshold sets the
// direction bits: 4 and 8 for right and up, 2 and 1 for left and down.
TEST_F(KitInput, PadStateAppliesTheDeadZone) {
  int pad = kt::ConnectPad();
  ASSERT_EQ(DxSetPadDeadZone(pad, 1.0 / 3.0), 0);
  struct Case { const char* name; int rawX, rawY, x, y; uint32_t mask; };
  const Case kCases[] = {
      {"inside the zone", 300, -333, 0, 0, 0u},
      {"just outside", 334, -334, 334, -334, 4u | 8u},
      {"half-way up and right", 500, -500, 500, -500, 4u | 8u},
      {"full left and down", -1000, 1000, -1000, 1000, 2u | 1u},
      {"clamped beyond full", -5000, 0, -1000, 0, 2u},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    kt::SetPadAxes(pad, c.rawX, c.rawY);
    kit::PadState state;
    ASSERT_EQ(DxGetPadState(pad, &state), 0);
    EXPECT_EQ(state.X, c.x);
    EXPECT_EQ(state.Y, c.y);
    EXPECT_EQ(DxGetPadButtonMask(pad), c.mask);
  }
}

TEST_F(KitInput, PadHatAndButtons) {
  int pad = kt::ConnectPad();
  kt::SetPadHat(pad, 4500);
  kt::SetPadButton(pad, 0, true);
  kt::SetPadButton(pad, 27, true);
  kt::SetPadButton(pad, 31, true);  // beyond the mask's 28 buttons
  kit::PadState state;
  ASSERT_EQ(DxGetPadState(pad, &state), 0);
  EXPECT_EQ(state.POV[0], 4500u);
  // A hat that is not reported reads 0xFFFFFFFF, the centred value.
  EXPECT_EQ(state.POV[1], 0xFFFFFFFFu);
  EXPECT_EQ(state.Buttons[0], 0x80);
  EXPECT_EQ(state.Buttons[1], 0);
  // The hat at 4500 sets the same up and right bits as the stick (8 | 4). Button 0 is bit 4 and
  // button 27 is bit 31, while button 31 has no bit.
  EXPECT_EQ(DxGetPadButtonMask(pad), 8u | 4u | 1u << 4 | 1u << 31);
  kt::SetPadHat(pad, -1);
  kt::SetPadButton(pad, 0, false);
  // Centring the hat and releasing button 0 leaves only button 27's bit.
  EXPECT_EQ(DxGetPadButtonMask(pad), 1u << 31);
}

// When the state read fails, the mask is still made from the buttons: button 2 shows at bit 6.
TEST_F(KitInput, FailedReadStillGivesTheMask) {
  int pad = kt::ConnectPad();
  kt::SetPadButton(pad, 2, true);
  kt::SetPadReadFails(pad, true);
  kit::PadState state;
  EXPECT_EQ(DxGetPadState(pad, &state), -1);
  EXPECT_EQ(DxGetPadButtonMask(pad), 1u << 6);
  EXPECT_EQ(DxGetPadState(pad, nullptr), -1);
}

TEST_F(KitInput, PadKindAndGuids) {
  int xinput = kt::ConnectPad();
  // The first field false makes the pad read as not XInput. The product guid's Data1 packs the
  // third field above the second, 0x05C4 << 16 | 0x054C.
  int ds4 = kt::ConnectPad({false, 0x054C, 0x05C4});
  EXPECT_EQ(DxGetPadXInputState(xinput), 0);
  EXPECT_EQ(DxGetPadXInputState(ds4), -1);
  kit::Guid instance1, instance2, product;
  // The guid call takes a 0-based index, hence pad number minus 1; a null pointer skips that guid.
  ASSERT_EQ(DxGetPadGuids(ds4 - 1, &instance2, &product), 0);
  EXPECT_EQ(product.Data1, 0x05C4054Cu);
  ASSERT_EQ(DxGetPadGuids(xinput - 1, &instance1, nullptr), 0);
  // Each pad gets its own instance guid.
  EXPECT_NE(instance1.Data1, instance2.Data1);
}

TEST_F(KitInput, SdlControllerIsPresentedAsAnXInputPad) {
  int id = kt::AttachSdlController();
  ASSERT_GE(id, 0);
  EXPECT_EQ(DxGetPadCount(), 1);  // taken when plugged in after the start
  // On the ±1000 scale, 0.25 zeroes anything up to 250.
  ASSERT_EQ(DxSetPadDeadZone(1, 0.25), 0);
  kt::SetSdlControllerButton(id, kt::ControllerButton::A, true);
  kt::SetSdlControllerButton(id, kt::ControllerButton::Back, true);
  kt::SetSdlControllerButton(id, kt::ControllerButton::RightStick, true);
  kt::SetSdlControllerButton(id, kt::ControllerButton::DpadUp, true);
  kt::SetSdlControllerButton(id, kt::ControllerButton::DpadRight, true);
  // 16384 of 32768 scales to 500, and -32768 to -1000. RightX at 4000 scales to about 122, inside
  // the 250 zone, so it reads 0.
  kt::SetSdlControllerAxis(id, kt::ControllerAxis::LeftX, 16384);
  kt::SetSdlControllerAxis(id, kt::ControllerAxis::LeftY, -32768);
  kt::SetSdlControllerAxis(id, kt::ControllerAxis::RightX, 4000);  // inside the dead zone
  kt::SetSdlControllerAxis(id, kt::ControllerAxis::RightTrigger, 32767);

  kit::PadState state;
  ASSERT_EQ(DxGetPadState(1, &state), 0);
  EXPECT_EQ(DxGetPadXInputState(1), 0);
  EXPECT_EQ(state.X, 500);
  EXPECT_EQ(state.Y, -1000);
  EXPECT_EQ(state.Rx, 0);
  // D-pad up with right gives the hat 4500; the d-pad sets no button entries.
  EXPECT_EQ(state.POV[0], 4500u);
  const uint8_t kExpected[12] = {0x80, 0, 0, 0, 0, 0, 0x80, 0, 0, 0x80, 0, 0x80};  // A, Back, RS, RT
  for (int b = 0; b < 12; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(state.Buttons[b], kExpected[b]);
  }

  // Detaching frees the slot, so the pad fails to read and the count falls to 0.
  kt::DetachSdlController(id);
  EXPECT_EQ(DxGetPadState(1, &state), -1);
  EXPECT_EQ(DxGetPadCount(), 0);
}

TEST_F(KitInput, ShutdownLetsGoOfSdlControllersAndKeepsVirtualPads) {
  ASSERT_EQ(DxInit(), 0);
  int pad = kt::ConnectPad();
  int id = kt::AttachSdlController();
  ASSERT_GE(id, 0);
  EXPECT_EQ(DxGetPadCount(), 2);
  DxShutdown();  // ends SDL: the controller must be let go first
  EXPECT_EQ(DxGetPadCount(), 1);
  kit::PadState state;
  EXPECT_EQ(DxGetPadState(pad, &state), 0);
  kt::SetSdlControllerButton(id, kt::ControllerButton::A, true);  // a stale id is ignored
  kt::DetachSdlController(id);
  ASSERT_GE(kt::AttachSdlController(), 0);  // SDL controllers can start again afterwards
  // The virtual pad keeps number 1, and the new controller takes the second slot.
  EXPECT_EQ(DxGetPadCount(), 2);
}

}  // namespace
