// The stage-select scene.
#include "gameflow/stage_select.h"

#include "engine/app_shell.h"

// An empty white screen for now.
void UpdateStageSelect() {
  if (BeginSceneFrame(0xFFFFFFFFu)) EndSceneFrame();
}
