// The talk trigger: starts a talk scenario.
#include "stageworld/objects/TalkTestObj.h"

void TalkTestObj::Update() {}
void TalkTestObj::DrawSelf() {}
