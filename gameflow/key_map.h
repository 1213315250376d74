// Key bindings of the four players (filled with defaults by the input set-up, then from KeyMap.ini) and
// the key-configuration screen.
#pragma once

#include <cstdint>

// Logical button slots per player; 0..11 are used, 12..19 stay unbound.
inline constexpr int kBindingSlots = 20;

// Per player and slot: the DirectInput scan code of the key (0 = none).
extern int g_KeyBindings[4][kBindingSlots];
// Per player and slot: the pad button index into the pad's layout, 0..19 (255 = none).
extern int g_PadBindings[4][kBindingSlots];
// The pad each player uses, read as a signed byte: negative (255) = none.
extern uint8_t g_PlayerPadNo[4];
// Non-zero when the player reads the keyboard.
extern uint8_t g_PlayerKeyboard[4];
extern uint8_t g_KeyConfigOpen;

// Player 1 on the keyboard and pad 0 with the reset bindings; players 2..4 on nothing.
void ResetKeyBindings();
void LoadKeyMap();
// The key-configuration screen's start values.
void InitKeyConfigScreen();
void UpdateKeyConfigScreen();
void DrawKeyConfigScreen();
// Every table of this file back to its start value (all zero).
void ResetKeyMapState();
