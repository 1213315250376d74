// Input injection for tests, and SDL's virtual game controllers driven from tests.
#include "kit/testing/input.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "kit/internal/injected_input.h"
#include "kit/internal/pad_devices.h"
#include "kit/internal/scancode_table.h"

namespace kit::testing {

// Clears the pads, then the injected keyboard and mouse state.
void ResetInput() {
  kit::detail::ResetPads();
  kit::detail::ResetInjectedInput();
}

void SetKeyDown(int directInputCode, bool down) { kit::detail::InjectKey(directInputCode, down); }

void SetMousePosition(int x, int y) { kit::detail::InjectMousePosition(x, y); }

void SetMouseButtons(int buttons) { kit::detail::InjectMouseButtons(buttons); }

void TurnMouseWheel(int notches) { kit::detail::AddWheelNotches(notches); }

// Only the xinput, vendor and product fields of the kind are passed on.
int ConnectPad(const VirtualPadKind& kind) {
  return kit::detail::ConnectVirtualPad(kind.xinput, kind.vendor, kind.product);
}

void DisconnectPad(int pad) { kit::detail::DisconnectVirtualPad(pad); }

// The axes are packed in the order X, Y, Z, Rx, Ry, Rz that SetVirtualPadAxes receives.
void SetPadAxes(int pad, int x, int y, int z, int rx, int ry, int rz) {
  const int axes[6] = {x, y, z, rx, ry, rz};
  kit::detail::SetVirtualPadAxes(pad, axes);
}

void SetPadHat(int pad, int hundredthsOfDegree) {
  // The centred value -1 becomes 0xFFFFFFFF in the cast to uint32_t.
  kit::detail::SetVirtualPadHat(pad, static_cast<uint32_t>(hundredthsOfDegree));
}

void SetPadButton(int pad, int button, bool down) { kit::detail::SetVirtualPadButton(pad, button, down); }

void SetPadReadFails(int pad, bool fails) { kit::detail::SetVirtualPadReadFails(pad, fails); }

int AttachSdlController() { return kit::detail::AttachTestController(); }

void DetachSdlController(int id) { kit::detail::DetachTestController(id); }

void SetSdlControllerButton(int id, ControllerButton button, bool down) {
  // The table is indexed by the ControllerButton value, so its order must match the enum's
  // declaration order.
  static const SDL_GameControllerButton kSdl[] = {
      SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
      SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_GUIDE,
      SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
      SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP,
      SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
  kit::detail::SetTestControllerButton(id, kSdl[static_cast<int>(button)], down);
}

void SetSdlControllerAxis(int id, ControllerAxis axis, int value) {
  // The order matches ControllerAxis, which indexes it.
  static const SDL_GameControllerAxis kSdl[] = {
      SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
      SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
  kit::detail::SetTestControllerAxis(id, kSdl[static_cast<int>(axis)], value);
}

// A name SDL does not know gives -1. A known key whose table code is 0 also gives -1, since 0
// means no code.
int DirectInputCodeOfKeyName(const std::string& sdlKeyName) {
  SDL_Scancode scancode = SDL_GetScancodeFromName(sdlKeyName.c_str());
  if (scancode == SDL_SCANCODE_UNKNOWN) return -1;
  uint8_t code = kit::detail::DirectInputCodeOf(scancode);
  return code == 0 ? -1 : code;
}

// Several keys can share a code, so the codes are sorted and duplicates removed, giving each once
// in ascending order.
std::vector<int> MappedDirectInputCodes() {
  std::vector<int> codes;
  for (size_t i = 0; i < kit::detail::kScancodeTableSize; ++i)
    codes.push_back(kit::detail::kScancodeTable[i].directInputCode);
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

}  // namespace kit::testing
