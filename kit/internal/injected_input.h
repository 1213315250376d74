// What tests inject for the keyboard and the mouse: the only source the kit reads headless.
#pragma once

#include <cstdint>

namespace kit::detail {

struct InjectedInput {
  uint8_t keys[256] = {};  // by DirectInput scan code, 1 = down
  int mouseX = 0;
  int mouseY = 0;
  int mouseButtons = 0;
};

InjectedInput& Injected();
// Wheel notches since the last reset, from injection and from the window's wheel events alike.
void AddWheelNotches(int notches);
void ResetWheel();

}  // namespace kit::detail
