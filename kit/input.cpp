// Keyboard, mouse and pad input. Every key and button reaches the game through a latch
// (kit/internal/button_latch.h) fed by whatever changes it: with a window, SDL's key, button and controller
// events as they come, and injected keys beside the real ones; headless, only what is injected. The mouse
// position is read from SDL's own state at the time of the call; the wheel and controller hot-plugging come
// as events.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "kit/dx_input.h"
#include "kit/internal/button_latch.h"
#include "kit/internal/injected_input.h"
#include "kit/internal/pad_devices.h"
#include "kit/internal/scancode_table.h"
#include "kit/internal/subsystems.h"

namespace kit::detail {
namespace {

constexpr int kMouseButtons = 3;  // left, right, middle: bits 0, 1, 2 of DxGetMouseButtons

struct InputSource {
  bool realDevices = false;  // set between StartInput and StopInput with a window
  int wheel = 0;
  bool windowKeys[SDL_NUM_SCANCODES] = {};  // by SDL scancode, as the window's key events left them
  int windowMouseButtons = 0;               // as the window's button events left them, bits as above
  bool injectedKeys[256] = {};              // by DirectInput scan code
  int injectedMouseX = 0;
  int injectedMouseY = 0;
  int injectedMouseButtons = 0;
  ButtonLatch keys[256];
  ButtonLatch mouse[kMouseButtons];
};

InputSource& Source() {
  static InputSource source;
  return source;
}

// Several SDL keys may share a DirectInput code: the code is down while any of them is.
bool WindowKeyDown(int directInputCode) {
  for (size_t i = 0; i < kScancodeTableSize; ++i) {
    const ScancodeMapping& m = kScancodeTable[i];
    if (m.directInputCode == directInputCode && Source().windowKeys[m.sdlScancode]) return true;
  }
  return false;
}

void FeedKey(int directInputCode) {
  InputSource& source = Source();
  const bool windowDown = source.realDevices && WindowKeyDown(directInputCode);
  source.keys[directInputCode].Set(source.injectedKeys[directInputCode] || windowDown);
}

// With a window the mouse is the window's alone, as it always was; headless it is the injected one.
void FeedMouse() {
  InputSource& source = Source();
  const int buttons = source.realDevices ? source.windowMouseButtons : source.injectedMouseButtons;
  for (int b = 0; b < kMouseButtons; ++b) source.mouse[b].Set((buttons >> b & 1) != 0);
}

void FeedEveryButton() {
  for (int code = 0; code < 256; ++code) FeedKey(code);
  FeedMouse();
}

void OnWindowKey(const SDL_KeyboardEvent& key) {
  const int scancode = key.keysym.scancode;
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
  Source().windowKeys[scancode] = key.state == SDL_PRESSED;
  if (uint8_t code = DirectInputCodeOf(scancode)) FeedKey(code);
}

void OnWindowMouseButton(const SDL_MouseButtonEvent& button) {
  int bit = 0;
  switch (button.button) {
    case SDL_BUTTON_LEFT: bit = 1; break;
    case SDL_BUTTON_RIGHT: bit = 2; break;
    case SDL_BUTTON_MIDDLE: bit = 4; break;
    default: return;
  }
  int& buttons = Source().windowMouseButtons;
  buttons = button.state == SDL_PRESSED ? buttons | bit : buttons & ~bit;
  FeedMouse();
}

void OnWindowEvent(const SDL_Event& event) {
  if (!Source().realDevices) return;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      OnWindowKey(event.key);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      OnWindowMouseButton(event.button);
      break;
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      AddWheelNotches(notches);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      TakeControllerEvent(event);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      RescanSdlControllers();
      break;
    default:
      break;
  }
}

// Axes inside the dead zone read 0; outside it they keep their value.
int ApplyDeadZone(int value, double zone) { return std::abs(value) < zone * 1000.0 ? 0 : value; }

void ToPadState(const RawPadReading& raw, double zone, kit::PadState* state) {
  *state = kit::PadState{};
  state->X = ApplyDeadZone(raw.axes[0], zone);
  state->Y = ApplyDeadZone(raw.axes[1], zone);
  state->Z = ApplyDeadZone(raw.axes[2], zone);
  state->Rx = ApplyDeadZone(raw.axes[3], zone);
  state->Ry = ApplyDeadZone(raw.axes[4], zone);
  state->Rz = ApplyDeadZone(raw.axes[5], zone);
  state->POV[0] = raw.pov;
  std::memcpy(state->Buttons, raw.buttons, sizeof(state->Buttons));
}

uint32_t PovDirectionBits(uint32_t pov) {
  // Down 1, left 2, right 4, up 8, for each of the eight hat positions.
  static const uint32_t kBits[8] = {8, 8 | 4, 4, 4 | 1, 1, 1 | 2, 2, 2 | 8};
  if (pov % 4500 != 0 || pov >= 36000) return 0;
  return kBits[pov / 4500];
}

}  // namespace

void InjectKey(int directInputCode, bool down) {
  if (directInputCode < 0 || directInputCode > 255) return;
  Source().injectedKeys[directInputCode] = down;
  FeedKey(directInputCode);
}

void InjectMousePosition(int x, int y) {
  Source().injectedMouseX = x;
  Source().injectedMouseY = y;
}

void InjectMouseButtons(int buttons) {
  Source().injectedMouseButtons = buttons;
  FeedMouse();
}

void AddWheelNotches(int notches) { Source().wheel += notches; }

void ResetInjectedInput() {
  InputSource& source = Source();
  std::fill(std::begin(source.injectedKeys), std::end(source.injectedKeys), false);
  source.injectedMouseX = source.injectedMouseY = 0;
  source.injectedMouseButtons = 0;
  source.wheel = 0;
  std::fill(std::begin(source.keys), std::end(source.keys), ButtonLatch{});
  std::fill(std::begin(source.mouse), std::end(source.mouse), ButtonLatch{});
  FeedEveryButton();
}

// The window's keys and buttons count from their first events on. Switching between the window's devices and
// the injected ones goes through the latches like any other change.
void StartInput() {
  InputSource& source = Source();
  if (IsHeadless() || source.realDevices) return;
  source.realDevices = true;
  std::fill(std::begin(source.windowKeys), std::end(source.windowKeys), false);
  source.windowMouseButtons = 0;
  FeedEveryButton();
  AddEventHandler(OnWindowEvent);
  OpenSdlControllers();
}

// The window core ends SDL right after, so every SDL controller goes now, test controllers included;
// headless, the virtual pads and injected keys stay with the tests that made them.
void StopInput() {
  InputSource& source = Source();
  CloseSdlControllers();
  if (!source.realDevices) return;
  source.realDevices = false;
  source.wheel = 0;
  std::fill(std::begin(source.windowKeys), std::end(source.windowKeys), false);
  source.windowMouseButtons = 0;
  FeedEveryButton();
}

}  // namespace kit::detail

using kit::detail::Source;

int DxGetKeyboardState(uint8_t* state) {
  if (!state) return -1;
  for (int code = 0; code < 256; ++code) state[code] = Source().keys[code].Read() ? 1 : 0;
  return 0;
}

int DxGetMousePosition(int* x, int* y) {
  if (!x || !y) return -1;
  if (Source().realDevices) {
    SDL_GetMouseState(x, y);
  } else {
    *x = Source().injectedMouseX;
    *y = Source().injectedMouseY;
  }
  return 0;
}

int DxGetMouseButtons() {
  int buttons = 0;
  for (int b = 0; b < kit::detail::kMouseButtons; ++b)
    if (Source().mouse[b].Read()) buttons |= 1 << b;
  return buttons;
}

int DxGetMouseWheel(int reset) {
  int notches = Source().wheel;
  if (reset) Source().wheel = 0;
  return notches;
}

int DxGetPadCount() { return kit::detail::PadCount(); }

int DxSetPadDeadZone(int pad, double zone) {
  if (pad < 1 || pad > kit::detail::kMaxPads) return -1;
  kit::detail::SetPadDeadZoneFraction(pad, zone);
  return 0;
}

int DxGetPadState(int pad, kit::PadState* state) {
  kit::detail::RawPadReading raw;
  if (!state || kit::detail::PadReadFails(pad) || !kit::detail::ReadRawPad(pad, &raw)) return -1;
  kit::detail::ToPadState(raw, kit::detail::PadDeadZone(pad), state);
  return 0;
}

uint32_t DxGetPadButtonMask(int pad) {
  kit::detail::RawPadReading raw;
  if (!kit::detail::ReadRawPad(pad, &raw)) return 0;
  kit::PadState state;
  kit::detail::ToPadState(raw, kit::detail::PadDeadZone(pad), &state);
  uint32_t bits = kit::detail::PovDirectionBits(state.POV[0]);
  if (state.X < 0) bits |= 2;
  if (state.X > 0) bits |= 4;
  if (state.Y < 0) bits |= 8;
  if (state.Y > 0) bits |= 1;
  for (int n = 0; n < 28; ++n)
    if (state.Buttons[n] & 0x80) bits |= 1u << (4 + n);
  return bits;
}

int DxGetPadGuids(int index, kit::Guid* instance, kit::Guid* product) {
  return kit::detail::PadGuids(index + 1, instance, product) ? 0 : -1;
}

int DxGetPadXInputState(int pad) { return kit::detail::IsPadXInputKind(pad) ? 0 : -1; }
