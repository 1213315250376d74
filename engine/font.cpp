// Bitmap fonts.
#include "engine/font.h"

// No font is loaded yet.
void InitFontSlots() {}
void CreateGameFonts() {}
void DeleteFontSlot(int) {}
void DeleteAllFonts() {}
