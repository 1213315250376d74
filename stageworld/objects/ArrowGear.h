// The arrow gear: a piece that turns a robot to its own direction.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class ArrowGear : public cEnemyObjectBase {
 public:
  void Update() override;
  void Interact() final {}
  void DrawSelf() override;
};
