// Input injection for tests: the keyboard, the mouse and virtual pads that the kit reads in headless mode,
// plus SDL's own virtual game controllers for exercising the path real controllers take. Keys and buttons
// set here meet the same latches as a window's events: one set down and up again between two reads of it
// reads down once, then up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit::testing {

/// All keys up, mouse at (0, 0) with no buttons and no wheel, every virtual pad and SDL controller gone,
/// every dead zone back to its default.
void ResetInput();

/// Key down or up by DirectInput scan code (0..255; other codes are ignored). With a window the key also
/// counts as down beside the real keyboard, so a driver can press keys in a real-window run.
void SetKeyDown(int directInputCode, bool down);
/// Mouse position in window pixels.
void SetMousePosition(int x, int y);
/// Mouse buttons as DxGetMouseButtons reports them (bit 0 left, bit 1 right, bit 2 middle).
void SetMouseButtons(int buttons);
/// Turns the wheel by notches (away from the user positive).
void TurnMouseWheel(int notches);

/// What a virtual pad claims to be: the XInput kind, or a DirectInput pad with a USB vendor and product.
struct VirtualPadKind {
  bool xinput = true;
  uint16_t vendor = 0;
  uint16_t product = 0;
};
/// Plugs in a virtual pad; returns its pad number (1..16), or -1 when every number is taken.
int ConnectPad(const VirtualPadKind& kind = {});
void DisconnectPad(int pad);
/// Raw axes before the dead zone, -1000..1000 (values beyond are clamped): X, Y, Z, Rx, Ry, Rz.
void SetPadAxes(int pad, int x, int y, int z = 0, int rx = 0, int ry = 0, int rz = 0);
/// First hat in hundredths of a degree; -1 centred.
void SetPadHat(int pad, int hundredthsOfDegree);
/// Button n (0..31) down or up.
void SetPadButton(int pad, int button, bool down);
/// While set, DxGetPadState of the pad fails although the pad stays connected and its mask still reads.
void SetPadReadFails(int pad, bool fails);

/// Controls of an SDL game controller, in the controller's own terms.
enum class ControllerButton { A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder,
                              RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight };
enum class ControllerAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
/// Attaches one of SDL's virtual game controllers (no window or device needed) and lets the kit read SDL
/// controllers even headless. It appears as a hot-plugged controller. Returns an id, or -1.
int AttachSdlController();
void DetachSdlController(int id);
void SetSdlControllerButton(int id, ControllerButton button, bool down);
/// SDL's axis units: sticks -32768..32767 (down positive); triggers -32768 at rest to 32767 pulled full (0 is
/// half-way, past the kit's button threshold).
void SetSdlControllerAxis(int id, ControllerAxis axis, int value);

/// The DirectInput code the kit's scancode table gives the SDL key of that name ("Up", "Left Ctrl", "Z",
/// "F12", ...), or -1 when the name is unknown or the key has no code.
int DirectInputCodeOfKeyName(const std::string& sdlKeyName);
/// Every DirectInput code some key of the table produces, ascending, each once.
std::vector<int> MappedDirectInputCodes();

}  // namespace kit::testing
