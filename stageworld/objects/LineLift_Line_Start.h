// A rail post: gives a rail block its direction.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class LineLift_Line_Start : public cEnemyObjectBase {
 public:
  void Interact() final {}
  void DrawSelf() override;
};
