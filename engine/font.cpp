// The font slots.
#include "engine/font.h"

#include "kit/dx_graphics.h"

std::array<std::unique_ptr<Tarvo::CFontSprite2D>, kFontSlotCount> g_Fonts;

std::unique_ptr<Tarvo::CFontSprite2D> LoadSpriteFont(const char16_t* path) {
  // The kit's asynchronous loading stays switched off afterwards; nothing here turns it back on.
  if (DxGetAsyncLoad()) DxSetAsyncLoad(0);
  auto font = std::make_unique<Tarvo::CFontSprite2D>();
  if (!font->Load(path, u".tga")) return nullptr;
  return font;
}

bool CreateSpriteFont(const char16_t* path, int slot) {
  if (slot < 0 || slot >= kFontSlotCount) return false;
  if (DxGetAsyncLoad()) DxSetAsyncLoad(0);
  // Freeing the old font first means the old and new fonts are never held at once.
  g_Fonts[slot].reset();
  g_Fonts[slot] = LoadSpriteFont(path);
  return g_Fonts[slot] != nullptr;
}

void InitFontSlots() { DeleteAllFonts(); }

// Results are ignored, so a failed load leaves its slot empty; slots 2 and 5 to 9 are left
// untouched.
void CreateGameFonts() {
  CreateSpriteFont(u"font.lfw", 0);
  CreateSpriteFont(u"font_shortm.lfw", 1);
  CreateSpriteFont(u"font_stasel.lfw", 3);
  CreateSpriteFont(u"font_stasel_s.lfw", 4);
}

void DeleteFontSlot(int slot) {
  if (slot >= 0 && slot < kFontSlotCount) g_Fonts[slot].reset();
}

void DeleteAllFonts() {
  for (auto& font : g_Fonts) font.reset();
}
