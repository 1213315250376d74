// Key bindings and the key-configuration screen.
#include "gameflow/key_map.h"

#include <algorithm>

#include "engine/input.h"

int g_KeyBindings[4][kBindingSlots] = {};
int g_PadBindings[4][kBindingSlots] = {};
uint8_t g_PlayerPadNo[4] = {};
uint8_t g_PlayerKeyboard[4] = {};
uint8_t g_KeyConfigOpen = 0;

void ResetKeyMapState() {
  std::fill(&g_KeyBindings[0][0], &g_KeyBindings[0][0] + 4 * kBindingSlots, 0);
  std::fill(&g_PadBindings[0][0], &g_PadBindings[0][0] + 4 * kBindingSlots, 0);
  std::fill(std::begin(g_PlayerPadNo), std::end(g_PlayerPadNo), 0);
  std::fill(std::begin(g_PlayerKeyboard), std::end(g_PlayerKeyboard), 0);
  g_KeyConfigOpen = 0;
}

void ResetKeyBindings() {
  for (int player = 1; player < 4; ++player) {
    g_PlayerPadNo[player] = 255;
    g_PlayerKeyboard[player] = 0;
  }
  std::fill(std::begin(g_PadBindings[0]), std::end(g_PadBindings[0]), 255);
  std::fill(std::begin(g_KeyBindings[0]), std::end(g_KeyBindings[0]), 0);
  static const int kPadSlots4To11[] = {0, 1, 8, 7, 2, 8, 7, 4};
  static const int kKeySlots0To11[] = {0xC8, 0xD0, 0xCB, 0xCD, 0x2C, 0x2D, 0x2C, 0x2D, 0x2E, 0x1F, 0x20, 0x01};
  std::copy(std::begin(kPadSlots4To11), std::end(kPadSlots4To11), &g_PadBindings[0][4]);
  std::copy(std::begin(kKeySlots0To11), std::end(kKeySlots0To11), &g_KeyBindings[0][0]);
  g_PlayerPadNo[0] = 0;
  g_PlayerKeyboard[0] = 1;
}

// Reading the file is not built yet: every entry takes the default a missing KeyMap.ini gives.
void LoadKeyMap() {
  ResetKeyBindings();
  g_PadBindings[0][6] = 0;  // magic and spirit default to 0 and 1 on load, unlike their reset values
  g_PadBindings[0][7] = 1;
  if (g_PadCount <= 0) g_PlayerPadNo[0] = 255;  // pad 0 only when a pad is in use
  g_PlayerKeyboard[0] = 1;
}

// The screen holds and draws nothing yet.
void InitKeyConfigScreen() {}
void UpdateKeyConfigScreen() {}
void DrawKeyConfigScreen() {}
