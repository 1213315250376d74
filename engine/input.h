// Input devices read once per frame inside the pump (mouse, keyboard, four pads turned into the logical
// words of four players), and the per-frame sampling the scenes read (hold counters, virtual mouse).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/dx_input.h"

// The logical buttons by index: a player's binding slot, player 1's hold counter, and the bit number in a
// player's word.
enum LogicalButton : int {
  kButtonIndexUp = 0,
  kButtonIndexDown = 1,
  kButtonIndexLeft = 2,
  kButtonIndexRight = 3,
  kButtonIndexDecide = 4,
  kButtonIndexCancel = 5,
  kButtonIndexMagic = 6,
  kButtonIndexSpirit = 7,
  kButtonIndexAttack = 8,
  kButtonIndexChangeSpirit = 9,
  kButtonIndexChangeMagic = 10,
  kButtonIndexMenu = 11,
};
inline constexpr int kLogicalButtonCount = 12;

// Logical buttons, one bit each in a player's word; bits 12..19 can be bound but mean nothing.
enum : uint32_t {
  kButtonUp = 1u << kButtonIndexUp,
  kButtonDown = 1u << kButtonIndexDown,
  kButtonLeft = 1u << kButtonIndexLeft,
  kButtonRight = 1u << kButtonIndexRight,
  kButtonDecide = 1u << kButtonIndexDecide,
  kButtonCancel = 1u << kButtonIndexCancel,
  kButtonMagic = 1u << kButtonIndexMagic,
  kButtonSpirit = 1u << kButtonIndexSpirit,
  kButtonAttack = 1u << kButtonIndexAttack,
  kButtonChangeSpirit = 1u << kButtonIndexChangeSpirit,
  kButtonChangeMagic = 1u << kButtonIndexChangeMagic,
  kButtonMenu = 1u << kButtonIndexMenu,
};

// Pad input bits: directions, then bit 4 + n for pad button n.
enum : uint32_t { kPadDown = 1, kPadLeft = 2, kPadRight = 4, kPadUp = 8 };

// Pad button index (0..19) -> pad input bit (0 = none).
struct stPadLayout {
  uint32_t Bits[20] = {};
};

// A player's logical buttons split by what they did between the previous read and this one.
struct stButtonEdges {
  uint32_t NotHeld = 0;   // up in both reads
  uint32_t Pressed = 0;   // down now, up before
  uint32_t Held = 0;      // down in both reads
  uint32_t Released = 0;  // up now, down before
};

// The mouse in window client pixels, and one down byte per button.
struct MouseReading {
  int X = 0;
  int Y = 0;
  uint8_t Left = 0;
  uint8_t Right = 0;
  uint8_t Middle = 0;
};

// Set while input must be ignored; the background-task poll clears it every frame.
extern uint8_t g_InputDisabled;
// Pads in use (at most 4); pad index p is the kit's pad number p + 1. Counted once, at set-up.
extern int g_PadCount;
extern std::vector<std::string> g_PadNames;
extern std::map<std::string, stPadLayout> g_PadLayouts;
// Each pad's input bits of the last read; the fifth entry is always 0.
extern uint32_t g_PadBits[5];

extern uint32_t g_ButtonWords[4];
extern uint32_t g_PrevButtonWords[4];
extern stButtonEdges g_ButtonEdges[4];
// By DirectInput scan code, non-zero = down.
extern uint8_t g_KeyState[256];
extern uint8_t g_PrevKeyState[256];
// The scan codes that went down since the previous read, ascending.
extern uint8_t g_NewKeys[256];
extern int g_NewKeyCount;
extern MouseReading g_MouseState;

// Consecutive frames each of player 1's logical buttons has been in the held word (0 on the frame it went
// down).
extern int g_ButtonHoldFrames[kLogicalButtonCount];
// Player 1's button counts as held for the first time this frame (hold count 1): a press, as scenes read it.
inline bool ButtonPressed(int button) { return g_ButtonHoldFrames[button] == 1; }
// Player 1's button counts as held (hold count 1 or more).
inline bool ButtonHeld(int button) { return g_ButtonHoldFrames[button] >= 1; }
// The mouse on the 1920x1080 virtual screen.
extern float g_MouseVirtualX;
extern float g_MouseVirtualY;
// Consecutive frames the left (0) and right (1) button has been down; 1 on the frame of the press.
extern int g_MouseHoldFrames[2];

// Where the window size the player chose lives (the settings record, kept by the game above the engine):
// SampleInput maps the mouse from it. Until set, and for a size of 0 or less, the mouse maps as if the
// window were 1920 x 1080. Not part of input's state: ResetInputState leaves it.
void SetConfiguredWindowSize(const int* width, const int* height);

void InitInput();
void BuildDefaultPadLayouts();
void UpdateInput();
void SampleInput();
uint32_t PadStateToBits(const kit::PadState& state);
bool TestPadBinding(uint32_t padBits, int player, int button);
bool TestPadButton(int player, int padButtonIndex);

// Every global of this file back to its start value.
void ResetInputState();
