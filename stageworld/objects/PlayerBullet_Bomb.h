// The player's bomb: a 140-frame fuse, then an explosion.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class PlayerBullet_Bomb : public cEnemyObjectBase {
 public:
  void Update() override;
  void DrawSelf() override;
};
