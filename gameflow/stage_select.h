// The stage-select scene (scene 3); its record is in records/stage_select_state.h.
#pragma once

#include "engine/graphic_cache.h"
#include "records/stage_select_state.h"

// The stage-select images, queued by whoever hands over to the scene.
extern Tarvo::Resource::AsyncLoadResourceList g_StageSelectLoadList;

// The scene's frame; it ends with DrawStageSelect.
void UpdateStageSelect();
void DrawStageSelect();
// Leaves for the puzzle stage with g_CurrentWorld and g_CurrentStage: effects off, scene 5, the wipe's
// frame 0, the stage (re)started.
void StartSelectedStage();
// Raises the unlock counters of the select map's worlds and activates the markers the cleared count opens.
void RunUnlockPass();
