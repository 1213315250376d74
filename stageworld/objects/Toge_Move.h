// The rolling spiked ball.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class Toge_Move : public cEnemyObjectBase {
 public:
  void Update() override;
  void Interact() override;
  void DrawSelf() override;
};
