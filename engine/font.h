// The ten font slots g_Fonts and the loads that fill them.
#pragma once

#include <array>
#include <memory>

#include "engine/CFontSprite2D.h"

inline constexpr int kFontSlotCount = 10;
// Each slot owns its font; an empty slot draws nothing.
extern std::array<std::unique_ptr<Tarvo::CFontSprite2D>, kFontSlotCount> g_Fonts;

// A new font loaded from an "LFW" table with ".tga" sheets (the kit's asynchronous loading is switched off
// first); null when the table cannot be loaded.
std::unique_ptr<Tarvo::CFontSprite2D> LoadSpriteFont(const char16_t* path);
// Deletes the slot's font, then loads the table into it. On failure the slot stays empty and the result is
// false; a slot outside 0..9 is refused.
bool CreateSpriteFont(const char16_t* path, int slot);

// Empties the ten slots.
void InitFontSlots();
// The fonts of the game set-up: slots 0, 1, 3 and 4.
void CreateGameFonts();
// Deletes the font in a slot and empties it; an empty slot is left alone.
void DeleteFontSlot(int slot);
// Deletes every font and empties the slots.
void DeleteAllFonts();
