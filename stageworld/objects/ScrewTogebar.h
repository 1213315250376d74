// The turning spiked bar.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class ScrewTogebar : public cEnemyObjectBase {
 public:
  void Update() override;
  void DrawSelf() override;
};
