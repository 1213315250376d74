// The hidden switch: opens the hidden blocks for a time.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

class HiddenBlockSwitch : public cEnemyObjectBase {
 public:
  int GlowAlpha = 0;  // 80..255 while on
  uint8_t GlowRising = 0;
  uint8_t On = 0;  // pressed; its time runs

  void Interact() override;
  void DrawSelf() override;
  void Press();
};
