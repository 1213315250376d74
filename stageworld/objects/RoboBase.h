// The robot base: robots jump onto it in edit mode.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class RoboBase : public cEnemyObjectBase {
 public:
  void Update() final {}
  void Interact() final {}
  void DrawSelf() override;
};
