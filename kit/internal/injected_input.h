// What tests and the replay inject for the keyboard and the mouse: the only source the kit reads headless.
// Injected keys and buttons go to the same latches as the window's events (kit/internal/button_latch.h).
#pragma once

namespace kit::detail {

// Key down or up by DirectInput scan code, 0..255.
void InjectKey(int directInputCode, bool down);
void InjectMousePosition(int x, int y);
// Bits as DxGetMouseButtons reports them.
void InjectMouseButtons(int buttons);
// Wheel notches since the last reset, from injection and from the window's wheel events alike.
void AddWheelNotches(int notches);
// Nothing injected, no wheel notches, and every key and mouse button latch as new.
void ResetInjectedInput();

}  // namespace kit::detail
