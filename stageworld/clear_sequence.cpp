// The stage clear sequence, the result screen, the ending and the stage name: do-nothing bodies the
// puzzle-stage scene calls until those screens are in place.
#include "stageworld/stage_play_state.h"

void cStagePlayState::UpdateClearSequence() {}
void cStagePlayState::DrawClearSequence() {}
void cStagePlayState::UpdateEnding() {}
void cStagePlayState::DrawEnding() {}
void cStagePlayState::QuitToTitle() {}
void cStagePlayState::ResetResultScreen() {}
void cStagePlayState::UpdateResultScreen() {}
void cStagePlayState::DrawStageName(float, float) {}
