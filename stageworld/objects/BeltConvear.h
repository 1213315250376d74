// The belt: carries a robot one cell in its direction.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class BeltConvear : public cEnemyObjectBase {
 public:
  void Update() override;
  void Interact() final {}
  void DrawSelf() override;
};
