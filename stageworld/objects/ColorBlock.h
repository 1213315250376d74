// The colour block: solid while its colour group is on.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class ColorBlock : public cEnemyObjectBase {
 public:
  void Interact() override;
};
