// The title scene.
#include "gameflow/title_scene.h"

#include "engine/app_shell.h"
#include "engine/async_loader.h"
#include "kit/dx_log.h"
#include "kit/dx_system.h"
#include "kit/dx_time.h"

stTitleState g_TitleState;
Tarvo::Resource::AsyncLoadResourceList g_TitleImageList;

// The title shows an empty white screen for now.
void stTitleState::Init() {}
void LoadTitleResources() {}

void FinishTitleImageList(int maxWaitMs) {
  // The main loop has ended, so nothing else pumps the kit's load completions and the step loaders.
  for (int waited = 0; !g_TitleImageList.IsAllLoaded() && waited < maxWaitMs; ++waited) {
    DxProcessMessages();
    UpdateAsyncLoaders();
    DxWaitMs(1);
  }
  if (!g_TitleImageList.IsAllLoaded()) {
    kit::LogAddUtf8("shutdown: title images still loading; dropped unfinished");
    g_TitleImageList.Abandon();
    return;
  }
  g_TitleImageList.Finish();
}

void UpdateTitle() {
  if (BeginSceneFrame(0xFFFFFFFFu)) EndSceneFrame();
}
