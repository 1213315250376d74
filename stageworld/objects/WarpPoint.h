// The warp point: teleports a robot to another warp point.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class WarpPoint : public cEnemyObjectBase {
 public:
  void Update() override;
  void Interact() final {}
  void DrawSelf() override;
};
