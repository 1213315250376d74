// The angle block: moves by its speed and is pushed out of solids.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

class AngleBlock : public cEnemyObjectBase {
 public:
  uint8_t Riding = 0;

  void Update() override;
  void Interact() override;
};
