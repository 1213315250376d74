// The title scene.
#include "gameflow/title_scene.h"

#include "engine/app_shell.h"

stTitleState g_TitleState;

// The title shows an empty white screen for now.
void stTitleState::Init() {}
void LoadTitleResources() {}
void FinishTitleImageList() {}

void UpdateTitle() {
  if (BeginSceneFrame(0xFFFFFFFFu)) EndSceneFrame();
}
