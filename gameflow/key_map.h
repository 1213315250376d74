// Key bindings of the four players as the game sets them (the reset values, then KeyMap.ini in the save
// folder): the file's reading and writing, and the key-configuration screen's entry points. The tables
// themselves live with input, in engine/key_bindings.h.
#pragma once

#include <cstdint>

#include "engine/key_bindings.h"

// Steps of the key-configuration screen's assignment (the last two bind nothing).
inline constexpr int kKeyConfigSteps = 14;

// The key-configuration screen's switch: while set it runs in place of the options overlay, and main-loop
// scene 1 runs it. Nothing in the game sets it.
extern uint8_t g_KeyConfigOpen;

// Player 1 on the keyboard and pad 0 with the reset bindings; players 2..4 on nothing. Hands the bindings
// to the talk buttons.
void ResetKeyBindings();
// Resets, then takes player 1's pad and bindings from KeyMap.ini in the save folder; a missing file or
// entry takes the load default, a value out of range keeps the reset value (logged). Always true.
bool LoadKeyMap();
// Writes player 1's pad and bindings to KeyMap.ini (CR LF lines), whole; false when it cannot be written,
// and the old file then stays.
bool SaveKeyMap();
// The slot the assignment's step binds: steps 0..11 their own number, any other 20 (no slot: never written).
int KeyConfigStepSlot(int step);

// The key-configuration screen (gameflow/key_config_screen.cpp).
void InitKeyConfigScreen();
void UpdateKeyConfigScreen();
void DrawKeyConfigScreen();
// The binding tables and the switch back to their start values (all zero), the screen's state with them.
void ResetKeyMapState();
