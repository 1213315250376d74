// The breakable block: breaks when an explosion hits it.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class BrakeBlock : public cEnemyObjectBase {
 public:
  void Interact() override;
  void DrawSelf() override;
};
