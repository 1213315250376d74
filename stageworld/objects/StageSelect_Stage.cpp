// A stage marker on the stage-select map.
#include "stageworld/objects/StageSelect_Stage.h"

void StageSelect_Stage::Interact() {}
void StageSelect_Stage::DrawSelf() {}
