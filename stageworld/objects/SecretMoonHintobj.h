// The secret-moon hint: reacts when the player record comes near.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

class SecretMoonHintobj : public cEnemyObjectBase {
 public:
  uint8_t Near = 0;

  void Interact() override;
};
