// The chip-set table and the chip-set image of the current stage.
#include "stageworld/cMapBase.h"

#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "stageworld/stage_play_state.h"

cMapBase g_MapBase;

// Ids 3 and 10 share chipset_04, id 4 takes chipset_03, and ids 18 and 20 share chipset_18. Every
// id not listed, such as 7 to 9 or 19, gives null, which leaves the chip-set image set empty.
const char16_t* ChipSetImagePath(int id) {
  switch (id) {
    case 0: return u"img/dot/mapchip.png";
    case 1: return u"img/dot/chipset_01.png";
    case 2: return u"img/dot/chipset_02.png";
    case 3: case 10: return u"img/dot/chipset_04.png";
    case 4: return u"img/dot/chipset_03.png";
    case 5: return u"img/dot/chipset_05.png";
    case 6: return u"img/dot/chipset_06.png";
    case 11: return u"img/dot/chipset_11.png";
    case 12: return u"img/dot/chipset_12.png";
    case 13: return u"img/dot/chipset_13.png";
    case 14: return u"img/dot/chipset_14.png";
    case 15: return u"img/dot/chipset_15.png";
    case 16: return u"img/dot/chipset_16.png";
    case 17: return u"img/dot/chipset_17.png";
    case 18: case 20: return u"img/dot/chipset_18.png";
    case 50: return u"img/dot/chipset_50.png";
    default: return nullptr;
  }
}

void cMapBase::ReservedHook0() {}

void cMapBase::SetChipSet(int id) {
  ChipSetId = id;
  const char16_t* path = ChipSetImagePath(id);
  // This guards the indexing of g_ImageSets below. When the slot lies beyond the list, nothing is
  // skipped and nothing is queued.
  const bool inRange = kChipSetImageSet < static_cast<int>(g_ImageSets.size());
  // The u16string comparison checks the characters, not the pointer. The skip needs three things:
  // the same image, an unchanged load serial since it was queued, and a first handle that is not
  // -1. A set reloaded elsewhere has a changed serial, so it is queued again.
  if (path && inRange && loadedPath_ == path) {
    const stImageSet& set = g_ImageSets[kChipSetImageSet];
    if (set.LoadSerial == loadedSerial_ && !set.Handles.empty() && set.Handles[0] != -1) return;
  }
  ReleaseImageSet(kChipSetImageSet);
  // Clearing the path first means that an id without an image, or a slot out of range, cannot
  // match on a later call.
  loadedPath_.clear();
  if (!path || !inRange) return;
  LoadImageSetAsync(g_StagePlayState.ImageLoadList, path, kChipSetImageSet, 0, 1, g_TransparentColor);
  loadedPath_ = path;
  // The serial is read after the queue call, so the skip test compares against the set as it
  // stands once this load is queued.
  loadedSerial_ = g_ImageSets[kChipSetImageSet].LoadSerial;
}

// The record gets a default cMapBase: ChipSetId 0, an empty path and serial 0. The image set
// itself is not released here.
void ResetMapBase() { g_MapBase = cMapBase{}; }
