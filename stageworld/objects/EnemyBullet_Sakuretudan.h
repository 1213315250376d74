// The exploding shot: bursts into fragments after its fuse or at a wall.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class EnemyBullet_Sakuretudan : public cEnemyObjectBase {
 public:
  int ShellAlpha = 0;

  void Update() override;
  void DrawSelf() override;
};
