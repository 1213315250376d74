// The puzzle-stage scene (scene 5).
#pragma once

// The stage-play record's start values.
void InitStagePlayState();
void UpdatePuzzleStageScene();
