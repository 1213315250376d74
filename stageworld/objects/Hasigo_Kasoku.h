// The accelerating ladder: runs once gripped.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

class Hasigo_Kasoku : public cEnemyObjectBase {
 public:
  uint8_t Started = 0;
  uint8_t PlayerOn = 0;

  void Update() override;
  void Interact() override;
  void UpdateBox() override;

 private:
  void Run();
  int AngleOfParameterA() const;
};
