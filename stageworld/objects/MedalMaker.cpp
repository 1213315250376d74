// The medal maker: places objects above itself on a timer.
#include "stageworld/objects/MedalMaker.h"

#include "stageworld/character_manager.h"

namespace {
constexpr int kMapIdMedal = 13;  // the factory makes nothing for it
constexpr int kKindMedal = 13;
}  // namespace

// Every 60 frames of its timer, while idle, it places a medal 65 px above itself unless more than five
// stand there already, then waits 120 frames more: one try every 180 frames.
void MedalMaker::Update() {
  if (RunState != run_state::kIdle || FrameTimer < 60 || FrameTimer % 60 != 0) return;
  int count = 0;
  for (const auto& other : cCharacterManagerObj.StageObjects) {
    if (other->Serial == Serial || other->KindNumber != kKindMedal || other->State != State) continue;
    const bool onTop = other->DrawPosition.x == DrawPosition.x && other->DrawPosition.y == DrawPosition.y - 65.0f;
    count += onTop ? 11 : 1;
  }
  if (count > 5) return;
  CreationValues values;
  values.state = static_cast<float>(State);
  values.kindInt5 = 1;
  values.kindFloat5 = 1.0f;
  cCharacterManagerObj.CreateObject(kMapIdMedal, values, DrawPosition.x - g_MapOrigin[0],
                                    DrawPosition.y - 65.0f - g_MapOrigin[1]);
  cCharacterManagerObj.CreateEffect(DrawPosition.x, Box.top, kEffect71Bloom, 0.0f, 0, 0, 0, 0, 1.0f, 0.0f, 0);
  FrameTimer = -120;
}
