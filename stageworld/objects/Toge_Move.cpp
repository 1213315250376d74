// The rolling spiked ball.
#include "stageworld/objects/Toge_Move.h"

void Toge_Move::Update() {}
void Toge_Move::Interact() {}
void Toge_Move::DrawSelf() {}
