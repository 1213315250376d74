// The moving ladder.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class Hasigo_Move : public cEnemyObjectBase {
 public:
  // Both are empty and final, so this ladder never updates or interacts.
  void Update() final {}
  void Interact() final {}
};
