// Bitmap fonts and the ten font slots.
#pragma once

// Sizes the font table to ten empty slots.
void InitFontSlots();
// The fonts of the game set-up: slots 0, 1, 3 and 4.
void CreateGameFonts();
// Deletes the font in a slot and empties it; an empty slot is left alone.
void DeleteFontSlot(int slot);
// Deletes every font and empties the table.
void DeleteAllFonts();
