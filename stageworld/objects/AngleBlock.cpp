// The angle block: moves by its speed and is pushed out of solids.
#include "stageworld/objects/AngleBlock.h"

#include "stageworld/kind_support.h"

void AngleBlock::Update() {
  if (Riding) CarryRidingPlayer(Speed, VerticalSpeed);
  Position.x += Speed;
  Position.y += VerticalSpeed;
  UpdateBox();
}

void AngleBlock::Interact() {
  CollideWithSolids();
}
