// The puzzle-stage scene (scene 5).
#pragma once

void UpdatePuzzleStageScene();
