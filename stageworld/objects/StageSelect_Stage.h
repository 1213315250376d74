// A stage marker on the stage-select map.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class StageSelect_Stage : public cEnemyObjectBase {
 public:
  int HoverCounter = 0;

  void Interact() override;
  void DrawSelf() override;
};
