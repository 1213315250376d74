// The fire block: keeps every base behaviour.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class BrakeBlock_Fire : public cEnemyObjectBase {
 public:
  void Interact() final {}
};
