// The key-configuration screen's state: a menu, a reset question and its message, and the assignment of
// player 1's bindings step by step. Entry points are declared in gameflow/key_map.h.
#pragma once

#include <cstdint>

#include "gameflow/key_map.h"

enum class KeyConfigMode { Menu, ResetQuestion, ResetDone, Assigning };

// The assignment's first step chooses the device (a key also binds up); every later step binds the slot of
// its own number (KeyConfigStepSlot), so a step is named by its slot's kButtonIndex.
inline constexpr int kKeyConfigDeviceStep = 0;

struct KeyConfigScreenState {
  // Where row i of the steps is drawn (virtual pixels).
  float PromptX[kKeyConfigSteps] = {};
  float PromptY[kKeyConfigSteps] = {};
  KeyConfigMode Mode = KeyConfigMode::Menu;
  int MenuCursor = 0;   // 0 start assigning, 1 reset, 2 back
  int ResetChoice = 1;  // 0 yes, 1 no
  int Step = kKeyConfigDeviceStep;  // assignment step, 0..13
  uint8_t PadDevice = 0;  // the assignment takes pad buttons (1) or keys (0)
  // Per pad, the pad buttons (bit n = button index n) down at the previous update: a press is a button
  // down now and up then.
  uint32_t PadButtonsDown[4] = {};
};

KeyConfigScreenState& KeyConfigScreen();
// The prompt of an assignment step; null for steps 12 and 13 and any other without one.
const char16_t* KeyConfigPrompt(int step);
