// The ice block: keeps every base behaviour.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class BrakeBlock_Ice : public cEnemyObjectBase {
 public:
  void Interact() final {}
};
