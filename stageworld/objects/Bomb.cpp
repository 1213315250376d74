// The bomb: destroys a robot that walks onto it; a movable bomb blows up what it is dropped on.
#include "stageworld/objects/Bomb.h"

void Bomb::Update() {}
void Bomb::DrawSelf() {}
