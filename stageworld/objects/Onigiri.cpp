// The onigiri: lies on the board, follows its robot's trail, hops to Ottilie.
#include "stageworld/objects/Onigiri.h"

void Onigiri::Update() {}
void Onigiri::DrawSelf() {}
