// The stage background chosen by id.
#include "stageworld/stage_background.h"

void LoadStageBackground(int) {}
