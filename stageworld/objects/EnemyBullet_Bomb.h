// A placed bomb with a 200-frame fuse that explodes and breaks what lies in reach.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class EnemyBullet_Bomb : public cEnemyObjectBase {
 public:
  void Update() override;
  void DrawSelf() override;

 private:
  // The breakable blocks within reach get last hit damage 9.
  void BreakBlocksInReach();
};
