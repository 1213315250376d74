// The pooled coin: moves, rests or turns toward the player record, who collects it.
#include "stageworld/objects/Coin.h"

void Coin::Update() {}
void Coin::Interact() {}
void Coin::DrawSelf() {}
