// The slip block: a surface block.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class SlipBlock : public cEnemyObjectBase {
 public:
  void Interact() final {}
  void DrawSelf() override;
};
