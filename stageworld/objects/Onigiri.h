// The onigiri: lies on the board, follows its robot's trail, hops to Ottilie.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class Onigiri : public cEnemyObjectBase {
 public:
  float TargetX = 0.0f, TargetY = 0.0f;  // Ottilie's draw position
  float HopVelocity = 0.0f;

  void Update() override;
  void Interact() final {}
  void DrawSelf() override;
};
