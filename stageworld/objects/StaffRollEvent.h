// The staff-roll event: runs the staff roll and quits to the title.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class StaffRollEvent : public cEnemyObjectBase {
 public:
  void Update() override;

 private:
  void WaitForTheStage();
  void NextPhase();
};
