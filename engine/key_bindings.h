// The binding tables input reads: per player and logical button slot, the key and the pad button that
// press it, the pad each player uses and whether it reads the keyboard. The game fills them (defaults,
// KeyMap.ini, the key-configuration screen); input only reads them, and never trusts a value as an index.
#pragma once

#include <cstdint>

// Binding slots per player: slot n binds logical button n (LogicalButton in input.h, 0..11); 12..19 stay
// unbound.
inline constexpr int kBindingSlots = 20;
// A pad binding that never fires.
inline constexpr int kUnboundPadButton = 255;

// Per player and slot: the DirectInput scan code of the key (0 = none).
extern int g_KeyBindings[4][kBindingSlots];
// Per player and slot: the pad button index into the pad's layout, 0..19 (255 = none).
extern int g_PadBindings[4][kBindingSlots];
// The pad each player uses, read as a signed byte: negative (255) = none.
extern uint8_t g_PlayerPadNo[4];
// Non-zero when the player reads the keyboard.
extern uint8_t g_PlayerKeyboard[4];

// The one place the tables get their start values (all zero).
void ResetKeyBindingState();
