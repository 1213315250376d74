// The pooled coin: moves, rests or turns toward the player record, who collects it.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class Coin : public cEnemyObjectBase {
 public:
  void Update() override;
  void Interact() override;
  void DrawSelf() override;
};
