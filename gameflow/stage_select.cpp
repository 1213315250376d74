// The stage-select scene.
#include "gameflow/stage_select.h"

#include "engine/app_shell.h"

stStageSelectState g_StageSelect;
Tarvo::Resource::AsyncLoadResourceList g_StageSelectLoadList;
int g_CurrentWorld = 1;
int g_CurrentStage = 1;

// An empty white screen for now.
void UpdateStageSelect() {
  if (BeginSceneFrame(0xFFFFFFFFu)) EndSceneFrame();
}

// The map keeps no per-visit state yet.
void stStageSelectState::Init() {}
