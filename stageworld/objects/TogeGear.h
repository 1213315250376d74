// The spiked gear: moves after a delay and removes what it touches.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class TogeGear : public cEnemyObjectBase {
 public:
  void Update() override;
  void Interact() override;
  void DrawSelf() override;
};
