// Key bindings and the key-configuration screen.
#include "gameflow/key_map.h"

uint8_t g_KeyConfigOpen = 0;

// The default bindings stand; the screen draws nothing.
void LoadKeyMap() {}
void UpdateKeyConfigScreen() {}
