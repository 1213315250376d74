// The spike: hurts the player record touching its pointed side.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class Toge_Normal : public cEnemyObjectBase {
 public:
  void Interact() override;
  void DrawSelf() override;
};
