// The exploding shot: bursts into fragments after its fuse or at a wall.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class EnemyBullet_Sakuretudan : public cEnemyObjectBase {
 public:
  int ShellAlpha = 255;

  void Update() override;
  void DrawSelf() override;

 private:
  // Puffs and smoke on a circle, then the fragments: parameter B of them (6 when it is 0), evenly spaced.
  void Burst();
};
