// The set-up's image sets; see engine/startup_loads.h.
#include "engine/startup_loads.h"

#include "engine/dot_tables.h"
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "kit/dx_graphics.h"

Tarvo::Resource::AsyncLoadResourceList g_StartupLoadList;

void LoadStartupImageSetsInBackground() {
  LoadImageSet(u"img/system/loading.png", kLoadingSet, 0, 1, g_TransparentColor);
  LoadImageSetAsync(g_StartupLoadList, u"img/system/wipe.png", kWipeSet, 0, 1, g_TransparentColor);
  LoadImageSetAsync(g_StartupLoadList, u"img/addeffect.png", kAddEffectSet, 1, 2, g_TransparentColor);
  // Blend kind 6 draws the sheet's own colours at a tint of 0x404040 and black at RGB 0.
  LoadSheetImageSet(g_DotTables[kWipeSheetTable], kWipeSheetSet, 0, 6, g_TransparentColor);
}

void LoadGameFontsInBackground() {
  struct GameFont {
    const char16_t* path;
    int slot;
  };
  static constexpr GameFont kGameFonts[] = {
      {u"font.lfw", 0}, {u"font_shortm.lfw", 1}, {u"font_stasel.lfw", 3}, {u"font_stasel_s.lfw", 4}};
  if (!DxGetAsyncLoad()) DxSetAsyncLoad(1);
  for (const GameFont& font : kGameFonts) {
    g_Fonts[font.slot] = std::make_unique<Tarvo::CFontSprite2D>();
    g_Fonts[font.slot]->LoadAsync(g_StartupLoadList, font.path, u".tga");
  }
  DxSetAsyncLoad(0);
}

bool StartupImageSetsArrived() { return g_StartupLoadList.IsAllLoaded(); }

// Abandoning gives each image back at once; deleting one still loading waits for its worker.
void ReleaseStartupImageSets() { g_StartupLoadList.Abandon(); }
