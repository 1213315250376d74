// Keyboard, mouse and pad input. With a window the keyboard and mouse are polled from SDL's own state and
// the wheel and controller hot-plugging come as events, and injected keys are added to the real ones;
// headless, only injected input is read.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "kit/dx_input.h"
#include "kit/internal/injected_input.h"
#include "kit/internal/pad_devices.h"
#include "kit/internal/scancode_table.h"
#include "kit/internal/subsystems.h"

namespace kit::detail {
namespace {

struct InputSource {
  bool realDevices = false;  // set between StartInput and StopInput with a window
  int wheel = 0;
};

InputSource& Source() {
  static InputSource source;
  return source;
}

void OnWindowEvent(const SDL_Event& event) {
  if (!Source().realDevices) return;
  switch (event.type) {
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      AddWheelNotches(notches);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      RescanSdlControllers();
      break;
    default:
      break;
  }
}

void ReadSdlKeyboard(uint8_t* state) {
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (size_t i = 0; i < kScancodeTableSize; ++i) {
    const ScancodeMapping& m = kScancodeTable[i];
    if (m.sdlScancode < count && keys[m.sdlScancode]) state[m.directInputCode] = 1;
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

InjectedInput& Injected() {
  static InjectedInput input;
  return input;
}

void AddWheelNotches(int notches) { Source().wheel += notches; }
void ResetWheel() { Source().wheel = 0; }

void StartInput() {
  InputSource& source = Source();
  if (IsHeadless() || source.realDevices) return;
  source.realDevices = true;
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
}

}  // namespace kit::detail

using kit::detail::Injected;
using kit::detail::Source;

int DxGetKeyboardState(uint8_t* state) {
  if (!state) return -1;
  if (Source().realDevices) {
    std::memset(state, 0, 256);
    kit::detail::ReadSdlKeyboard(state);
    // Keys a driver injects (none in normal play) count as down beside the real ones.
    for (int i = 0; i < 256; ++i) state[i] |= Injected().keys[i];
  } else {
    std::memcpy(state, Injected().keys, 256);
  }
  return 0;
}

int DxGetMousePosition(int* x, int* y) {
  if (!x || !y) return -1;
  if (Source().realDevices) {
    SDL_GetMouseState(x, y);
  } else {
    *x = Injected().mouseX;
    *y = Injected().mouseY;
  }
  return 0;
}

int DxGetMouseButtons() {
  if (!Source().realDevices) return Injected().mouseButtons & 7;
  Uint32 sdl = SDL_GetMouseState(nullptr, nullptr);
  int buttons = 0;
  if (sdl & SDL_BUTTON_LMASK) buttons |= 1;
  if (sdl & SDL_BUTTON_RMASK) buttons |= 2;
  if (sdl & SDL_BUTTON_MMASK) buttons |= 4;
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
