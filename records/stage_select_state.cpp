// The stage-select record and the current world and stage.
#include "records/stage_select_state.h"

stStageSelectState g_StageSelect;
// Start values live in ResetCurrentStage.
int g_CurrentWorld;
int g_CurrentStage;

void ResetCurrentStage() { g_CurrentWorld = g_CurrentStage = 1; }
