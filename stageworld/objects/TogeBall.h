// The spiked ball: destroys a robot.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class TogeBall : public cEnemyObjectBase {
 public:
  void Update() override;
  void Interact() final {}
  void DrawSelf() override;
};
