// The binding tables input reads, and their start values.
#include "engine/key_bindings.h"

#include <algorithm>
#include <iterator>

int g_KeyBindings[4][kBindingSlots];
int g_PadBindings[4][kBindingSlots];
uint8_t g_PlayerPadNo[4];
uint8_t g_PlayerKeyboard[4];

// Zero is a live value in two of the tables: pad binding 0 is pad button index 0, and pad number 0
// is the first pad. Only 255 means none for either.
void ResetKeyBindingState() {
  std::fill(&g_KeyBindings[0][0], &g_KeyBindings[0][0] + 4 * kBindingSlots, 0);
  std::fill(&g_PadBindings[0][0], &g_PadBindings[0][0] + 4 * kBindingSlots, 0);
  std::fill(std::begin(g_PlayerPadNo), std::end(g_PlayerPadNo), 0);
  std::fill(std::begin(g_PlayerKeyboard), std::end(g_PlayerKeyboard), 0);
}
