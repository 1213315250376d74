// The chain of spiked balls turning about the object.
#include "stageworld/objects/Togeball_Bar.h"

void Togeball_Bar::Update() {}
void Togeball_Bar::Interact() {}
void Togeball_Bar::DrawSelf() {}
