// The sliding ice block: sinks under the player and shatters at a wall.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

class MoveIceBlock : public cEnemyObjectBase {
 public:
  uint8_t Riding = 0;
  uint8_t Touched = 0;  // the player has landed on it once

  void Update() override;
  void Interact() override;
};
