// The attribute piece: dropped onto another piece it makes it rotatable, movable or fragile.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

class AttributeAdd : public cEnemyObjectBase {
 public:
  uint8_t Blocked = 0;  // held over an object it cannot change

  void Update() override;
  void Interact() final {}
  void DrawSelf() override;
};
