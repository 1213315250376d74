// The colour switch: a covering robot toggles its colour group.
#include "stageworld/objects/ColorSwitch.h"

#include "engine/sound_player.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/kind_support.h"
#include "stageworld/stage_sounds.h"

namespace {

constexpr int kKindRobot = 1;

bool Overlaps(const ObjectBox& a, const ObjectBox& b) {
  return a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom;
}

bool IsColorKind(int kindNumber) {
  return kindNumber == 131 || kindNumber == 151 || kindNumber == 174;
}

}  // namespace

// A walking robot (run state 1) covers the switch whatever its direction; the latch holds until no robot
// covers it, so one covering toggles the group once.
void ColorSwitch::Interact() {
  UpdateBox();
  auto& objects = cCharacterManagerObj.StageObjects;
  bool covered = false;
  for (size_t i = 0; i < objects.size(); ++i) {
    const cEnemyObjectBase& robot = *objects[i];
    if (robot.KindNumber != kKindRobot || robot.RunState != run_state::kRunning || !Overlaps(robot.Box, Box)) continue;
    covered = true;
    if (PressLatch) continue;
    PressLatch = 1;
    State = State == 0 ? 1 : 0;
    PlaySe(g_SeSwitchCountOn);
    for (size_t j = 0; j < objects.size(); ++j) {
      cEnemyObjectBase& member = *objects[j];
      if (!IsColorKind(member.KindNumber) || member.ParameterA != ParameterA) continue;
      cCharacterManagerObj.CreateEffect(member.DrawPosition.x, member.DrawPosition.y, kEffect9WideRing, 0.0f, 1, 0, 255, 0, 1.0f,
                                        0.0f, 0);
      member.State = State;
    }
  }
  if (!covered) PressLatch = 0;
}
