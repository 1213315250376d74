// The pooled enemy bullet: flies along its heading and hits solid objects.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

class EnemyBullet : public cEnemyObjectBase {
 public:
  float TravelledDistance = 0.0f;
  int BulletAlpha = 0;  // 250 at spawn
  uint8_t FirstFlag = 0;
  uint8_t HitsSolidObjects = 0;  // 1 for every pooled bullet

  void Update() override;
  void MoveInDirection() override;
  void Interact() override;
  void CollideWithSolids() override;
  void DrawSelf() override;
};
