// The player's bomb: a 140-frame fuse, then an explosion that damages what lies in reach.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class PlayerBullet_Bomb : public cEnemyObjectBase {
 public:
  void Update() override;
  void DrawSelf() override;

 private:
  // Damages each killable object in reach at most once per 15 frames and breaks the blocks in reach.
  void DamageInReach();
};
