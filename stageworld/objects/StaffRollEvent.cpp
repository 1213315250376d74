// The staff-roll event: once the stage's killable objects are gone it raises the progress mark, covers
// the screen, waits for decide presses through its pages and quits to the title.
#include "stageworld/objects/StaffRollEvent.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/wipe.h"
#include "records/player.h"
#include "records/save_data.h"
#include "stageworld/character_manager.h"

namespace {

constexpr int kIgnoredKind = 421;
constexpr int kStaffRollWipe = 16;
constexpr int kProgressAfterRoll = 31;

bool KillableObjectAlive() {
  return std::any_of(cCharacterManagerObj.StageObjects.begin(), cCharacterManagerObj.StageObjects.end(),
                     [](const auto& o) {
                       return o->Active && o->Killable && o->HitPoints > 0.0f && o->KindNumber != kIgnoredKind;
                     });
}

}  // namespace

// RunState is the phase (staff_roll_phase, in order); FrameTimer counts the frames of the phase.
void StaffRollEvent::Update() {
  switch (RunState) {
    case staff_roll_phase::kWaitForTheStage: WaitForTheStage(); break;
    case staff_roll_phase::kFirstPage:
      if (FrameTimer == 60) cWipeManagerObj.WipeSet(NoneWhite);
      if (FrameTimer >= 240 && ButtonPressed(kButtonIndexDecide)) NextPhase();
      break;
    case staff_roll_phase::kSecondPage:
      if (FrameTimer >= 180 && ButtonPressed(kButtonIndexDecide)) NextPhase();
      break;
    case staff_roll_phase::kClosing:
      if (FrameTimer == 0 || FrameTimer == 1) cWipeManagerObj.WipeSet(kStaffRollWipe);
      if (FrameTimer == 300) {
        g_StagePlaySubState = kStageToTitle;
        g_StagePlayState.QuitToTitle();
      }
      break;
    default: break;
  }
}

void StaffRollEvent::WaitForTheStage() {
  if (KillableObjectAlive()) return;
  cWipeManagerObj.WipeSet(kStaffRollWipe);
  if (!g_Player.StaffRollStarted) {
    FrameTimer = 0;
    g_Player.StaffRollStarted = 1;
    if (int* mark = SlotValue(g_SaveData.ProgressMark, g_SaveData.CurrentSlot); mark && *mark <= kProgressAfterRoll)
      *mark = kProgressAfterRoll;
  }
  if (FrameTimer >= 180) NextPhase();
}

void StaffRollEvent::NextPhase() {
  ++RunState;
  FrameTimer = AnimationCounter = 0;
  SpriteCell = 0;
}
