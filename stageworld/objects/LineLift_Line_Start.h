// A rail post: gives a rail block its direction.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

class LineLift_Line_Start : public cEnemyObjectBase {
 public:
  uint8_t Shifted = 0;  // moved 40 px along its direction on its first draw
  Vec2f MapPosition;    // where the stage placed it, before the shift

  void Interact() final {}
  void DrawSelf() override;
};
