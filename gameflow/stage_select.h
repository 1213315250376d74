// The stage-select scene (scene 3).
#pragma once

void UpdateStageSelect();
