// The colour switch: a covering robot toggles its colour group.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

class ColorSwitch : public cEnemyObjectBase {
 public:
  uint8_t PressLatch = 0;  // set while covered, so one covering toggles once

  void Interact() override;
};
