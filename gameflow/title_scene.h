// The title scene (scene 0).
#pragma once

#include "engine/graphic_cache.h"

struct stTitleState {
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
