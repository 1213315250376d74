// The stage-select scene (scene 3).
#pragma once

// The world and stage to play; they name the stage file and index the save record.
extern int g_CurrentWorld;
extern int g_CurrentStage;

void UpdateStageSelect();
