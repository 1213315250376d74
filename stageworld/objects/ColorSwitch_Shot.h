// The shot colour switch: a colour-group member that bullets would toggle.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class ColorSwitch_Shot : public cEnemyObjectBase {
 public:
  void Interact() override;
};
