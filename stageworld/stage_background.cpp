// The stage background by id: which pictures fill slots 11 and 17, and the measure of slot 11.
#include "stageworld/stage_background.h"

#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "stageworld/stage_play_state.h"

// Start values live in ResetStageBackground.
int g_LoadedBackgroundId;
int g_BackgroundId;
float g_BackgroundWidth;
float g_BackgroundHeight;

namespace {

// Every slot a background may have used; released before the new id's pictures are queued.
constexpr int kReleasedSlots[] = {kBackgroundExtra5Set, kBackgroundExtra4Set, kBackgroundExtra3Set,
                                   kBackgroundExtra2Set, kBackgroundExtra1Set, kBackgroundSet,
                                   kBackgroundEffectSet, kBackgroundExtra6Set};
constexpr float kUnmeasuredSize = 2048.0f;

struct BackgroundPictures {
  int id;
  const char16_t* background;  // slot 11
  const char16_t* effect;      // slot 17, or null
};

// Ids not listed (80, 90 and any other) have no picture.
const BackgroundPictures kBackgrounds[] = {
    {0, u"img/bg.png", u"img/bg/bg_effect_01.png"},
    {10, u"img/bg01.png", nullptr},
    {20, u"img/bg02.png", nullptr},
    {30, u"img/bg03.png", nullptr},
    {40, u"img/bg04.png", nullptr},
    {50, u"img/bg05.png", nullptr},
    {60, u"img/bg.png", nullptr},
    {61, u"img/bg.png", nullptr},
    {70, u"img/bg.png", nullptr},
};

void QueueBackground(int id) {
  for (const BackgroundPictures& pictures : kBackgrounds) {
    if (pictures.id != id) continue;
    auto& list = g_StagePlayState.ImageLoadList;
    LoadImageSetAsync(list, pictures.background, kBackgroundSet, 1, 6, g_TransparentColor);
    if (pictures.effect) LoadImageSetAsync(list, pictures.effect, kBackgroundEffectSet, 1, 2, g_TransparentColor);
    return;
  }
}

}  // namespace

void LoadStageBackground(int id) {
  if (id != g_LoadedBackgroundId) {
    g_BackgroundId = g_LoadedBackgroundId = id;
    g_BackgroundWidth = g_BackgroundHeight = kUnmeasuredSize;
    for (int slot : kReleasedSlots) ReleaseImageSet(slot);
    QueueBackground(id);
  }
  // Until the picture has arrived the measure fails and the size stays as it was.
  int width = 0, height = 0;
  if (GetImageCellSize(kBackgroundSet, &width, &height, 0)) {
    g_BackgroundWidth = static_cast<float>(width);
    g_BackgroundHeight = static_cast<float>(height);
  }
}

void ResetStageBackground() {
  g_LoadedBackgroundId = 0;
  g_BackgroundId = 0;
  g_BackgroundWidth = 0.0f;
  g_BackgroundHeight = 0.0f;
}
