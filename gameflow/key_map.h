// Key bindings of the four players (filled with defaults by the input set-up, then from KeyMap.ini in the
// save folder), the file's reading and writing, key names, and the key-configuration screen's entry points.
#pragma once

#include <cstdint>

// Logical button slots per player; 0..11 are used, 12..19 stay unbound.
inline constexpr int kBindingSlots = 20;
// Slots 0..11 have a meaning in the game (up, down, left, right, decide, cancel, magic, spirit, attack,
// change spirit, change magic, menu).
inline constexpr int kUsedBindingSlots = 12;
// A pad binding that never fires.
inline constexpr int kUnboundPadButton = 255;
// Steps of the key-configuration screen's assignment (the last two bind nothing).
inline constexpr int kKeyConfigSteps = 14;

// Per player and slot: the DirectInput scan code of the key (0 = none).
extern int g_KeyBindings[4][kBindingSlots];
// Per player and slot: the pad button index into the pad's layout, 0..19 (255 = none).
extern int g_PadBindings[4][kBindingSlots];
// The pad each player uses, read as a signed byte: negative (255) = none.
extern uint8_t g_PlayerPadNo[4];
// Non-zero when the player reads the keyboard.
extern uint8_t g_PlayerKeyboard[4];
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
// The display name of a DirectInput scan code; "unknown" for any code without one.
const char16_t* GetKeyName(int scanCode);
// The slot the assignment's step binds: steps 0..11 their own number, any other 20 (no slot: never written).
int KeyConfigStepSlot(int step);

// The key-configuration screen (gameflow/key_config_screen.cpp).
void InitKeyConfigScreen();
void UpdateKeyConfigScreen();
void DrawKeyConfigScreen();
// Every table of this file back to its start value (all zero), the screen's state with them.
void ResetKeyMapState();
