// The accelerating ladder: runs once gripped.
#include "stageworld/objects/Hasigo_Kasoku.h"

void Hasigo_Kasoku::Update() {}
void Hasigo_Kasoku::Interact() {}
