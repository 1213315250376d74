// The puzzle-stage scene (scene 5).
#pragma once

void UpdatePuzzleStageScene();
// Queues the stage's images and sounds in the background; scenes call it before handing over to the stage.
void LoadStageResources();
