// The puzzle-stage scene.
#include "stageworld/puzzle_stage_scene.h"

#include "engine/app_shell.h"

// An empty white screen for now.
void UpdatePuzzleStageScene() {
  if (BeginSceneFrame(0xFFFFFFFFu)) EndSceneFrame();
}

// Nothing is queued yet.
void LoadStageResources() {}
