// The hidden block: solid until its switch is pressed.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class HiddenBlock : public cEnemyObjectBase {
 public:
  void Interact() override;
  void DrawSelf() override;
};
