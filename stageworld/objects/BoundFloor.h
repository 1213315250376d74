// The bound floor: makes a robot jump two cells.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class BoundFloor : public cEnemyObjectBase {
 public:
  float SpringHeight = 80.0f;  // 80 at rest

  void Update() override;
  void Interact() final {}
  void DrawSelf() override;

 private:
  // One frame of the spring; the pixels the sprite's top is pushed down this frame.
  int SpringSquash();
};
