// The kit's keyboard, mouse and pad input. The keyboard is a 256-entry array indexed by DirectInput scan
// codes (0x01 Escape, 0x2C Z, 0xC8 up arrow, ...). Pads are numbered from 1; every game controller is
// presented as the XInput kind, buttons in the order A, B, X, Y, LB, RB, Back, Start, LS, RS, LT, RT.
// Headless, every device reads only what tests inject through kit/testing/input.h.
#pragma once

#include <cstdint>

namespace kit {

/// One pad's reading in DirectInput form.
struct PadState {
  /// Axes in -1000..1000 after the dead zone: X/Y left stick, Rx/Ry right stick (negative Y is up).
  /// Z, Rz and the sliders read 0 for game controllers.
  int X = 0, Y = 0, Z = 0, Rx = 0, Ry = 0, Rz = 0;
  int Slider[2] = {0, 0};
  /// Hats in hundredths of a degree clockwise from up (0, 4500, ..., 31500); 0xFFFFFFFF (-1) when centred.
  uint32_t POV[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  /// One byte per button, 0x80 while down.
  uint8_t Buttons[32] = {};
};

/// GUID in the Windows field layout.
struct Guid {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0, Data3 = 0;
  uint8_t Data4[8] = {};
};

}  // namespace kit

/// Fills state[256] with 1 for every key down and 0 for every other, by DirectInput scan code.
/// Returns 0, or -1 for a null array.
int DxGetKeyboardState(uint8_t* state);

/// Mouse position in window client pixels. Returns 0, or -1 for a null pointer.
int DxGetMousePosition(int* x, int* y);
/// Buttons down: bit 0 left, bit 1 right, bit 2 middle.
int DxGetMouseButtons();
/// Wheel notches turned since the last reset, away from the user positive; a non-zero reset
/// starts counting again from 0 after this call.
int DxGetMouseWheel(int reset);

/// Pads connected. A pad that is pulled out leaves its number empty, so the numbers of the others stay
/// put; the count reaches up to the highest number in use, and a pad plugged in later takes the lowest
/// empty number.
int DxGetPadCount();
/// Dead zone of pad number pad (1..16) as a fraction of the full axis, 0..1; axes inside it read 0.
/// Returns 0, or -1 for a pad number out of range.
int DxSetPadDeadZone(int pad, double zone);
/// Reads pad number pad. Returns 0, or -1 when the pad is not connected or cannot be read.
int DxGetPadState(int pad, kit::PadState* state);
/// The pad's input in one word: 1 down, 2 left, 4 right, 8 up (stick or first hat), bit 4 + n for
/// button n (n = 0..27). 0 when the pad is not connected.
uint32_t DxGetPadButtonMask(int pad);
/// Instance and product GUIDs of the pad at index (0-based, pad number index + 1); the product GUID's
/// Data1 holds the USB vendor in its low half and the product in its high half. Either pointer may be null.
/// Returns 0, or -1 when no pad is connected there.
int DxGetPadGuids(int index, kit::Guid* instance, kit::Guid* product);
/// 0 when pad number pad is connected and of the XInput kind, -1 otherwise.
int DxGetPadXInputState(int pad);
