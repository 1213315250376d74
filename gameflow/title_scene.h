// The title scene (scene 0).
#pragma once

#include "engine/graphic_cache.h"

struct stTitleState {
  // -1 menu, 0 leaving for stage select, 1 options overlay, 3 story picture; 2, 4, 5, 6, 8 and 9 belong
  // to screens the title never enters.
  int SubState = -1;
  int SlotScreenState = 0;
  int StoryAlpha = 0;
  int HoverCount = 0;  // the cursor sound plays when it is exactly 1
  int GlowAlpha = 0;   // 0..255
  int FrameCounter = 0;  // frames in the current sub-state, at most 100,000
  int DrawCounter = 0;   // frames drawn since set-up, counted while the images are loaded
  // Save-slot screen cursor: -2 delete, -1 copy, 0..2 slots. Stage starts use it as the slot index.
  int SlotCursor = 0;
  int SlotChoice = 0;  // yes/no: 0 yes, 1 no
  int CopySource = 0;
  int CopyTarget = 0;

  void Init();
};

extern stTitleState g_TitleState;
// The title's images, loaded in the background and finished at shutdown.
extern Tarvo::Resource::AsyncLoadResourceList g_TitleImageList;

void LoadTitleResources();
void UpdateTitle();
// Finishes the title's image list at shutdown. Loads still running are waited for, pumping the kit, for at
// most maxWaitMs; whatever is still pending then is dropped, so closing during a load never throws.
void FinishTitleImageList(int maxWaitMs = 3000);
