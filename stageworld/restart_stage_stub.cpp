// Starting a stage from stage select. The puzzle stage's own start is not part of the game yet, so a
// started stage builds nothing.
#include "stageworld/stage_play_state.h"

void cStagePlayState::RestartStage() {}
