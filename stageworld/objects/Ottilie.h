// Ottilie, to whom the robots deliver the onigiri.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class Ottilie : public cEnemyObjectBase {
 public:
  void Update() final {}
  void Interact() final {}
  void DrawSelf() override;
};
