// The medal maker: places objects above itself on a timer.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class MedalMaker : public cEnemyObjectBase {
 public:
  void Update() override;
};
