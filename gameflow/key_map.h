// Key bindings from KeyMap.ini and the key-configuration screen.
#pragma once

#include <cstdint>

extern uint8_t g_KeyConfigOpen;

void LoadKeyMap();
void UpdateKeyConfigScreen();
