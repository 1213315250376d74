// The attribute piece: dropped onto another piece it makes it rotatable, movable or fragile.
#include "stageworld/objects/AttributeAdd.h"

void AttributeAdd::Update() {}
void AttributeAdd::DrawSelf() {}
