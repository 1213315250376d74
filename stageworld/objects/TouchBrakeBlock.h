// The touch-brake block: sends a robot back once and breaks.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class TouchBrakeBlock : public cEnemyObjectBase {
 public:
  void Update() override;
  void Interact() final {}
  void DrawSelf() override;
};
