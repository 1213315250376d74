// The lethal spike.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

// A lethal spike; State feeds both its contact test and its sprite.
class Toge_Death : public cEnemyObjectBase {
 public:
  void Interact() override;
  void DrawSelf() override;
};
