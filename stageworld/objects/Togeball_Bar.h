// The chain of spiked balls turning about the object.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class Togeball_Bar : public cEnemyObjectBase {
 public:
  static constexpr int kBallCount = 40;
  float BallX[kBallCount] = {};
  float BallY[kBallCount] = {};

  void OnPlaced() override;
  void Update() override;
  void Interact() override;
  void DrawSelf() override;

 private:
  int LastBall() const;  // parameter B as an index into the ball arrays
  void PlaceBalls();
};
