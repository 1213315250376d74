// The appear block: solid while its switch is on.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class AppearBlock : public cEnemyObjectBase {
 public:
  void Interact() override;
  void DrawSelf() override;
};
