// The chain of spiked balls turning about the object.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class Togeball_Bar : public cEnemyObjectBase {
 public:
  static constexpr int kBallCount = 40;
  float BallX[kBallCount] = {};
  float BallY[kBallCount] = {};

  void Update() override;
  void Interact() override;
  void DrawSelf() override;
};
