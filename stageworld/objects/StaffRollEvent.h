// The staff-roll event: runs the staff roll and quits to the title.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

// What a staff-roll event's RunState holds; each phase's frames are counted by its FrameTimer.
namespace staff_roll_phase {
inline constexpr int kWaitForTheStage = 0;  // until the stage's killable objects are gone, then 180 frames
inline constexpr int kFirstPage = 1;
inline constexpr int kSecondPage = 2;
inline constexpr int kClosing = 3;  // covers the screen and quits to the title
}  // namespace staff_roll_phase

class StaffRollEvent : public cEnemyObjectBase {
 public:
  void Update() override;

 private:
  void WaitForTheStage();
  void NextPhase();
};
