// A short message object; its stored values drive no behaviour.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class ShortMessageObj : public cEnemyObjectBase {
 public:
  void Interact() final {}
};
