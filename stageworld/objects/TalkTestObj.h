// The talk trigger: starts a talk scenario.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class TalkTestObj : public cEnemyObjectBase {
 public:
  void Update() override;
  void DrawSelf() override;
};
