// The tutorial highlight: a rotating ring drawn at a fixed place on the screen.
#include "stageworld/objects/Tutorialobj.h"

#include "engine/draw_queue.h"
#include "engine/image_slots.h"

namespace {

constexpr uint16_t kTutorialPriority = 33277;
constexpr uint32_t kTutorialColor = 0xC8404040;
constexpr float kTurnPerFrame = 10.0f;  // 65,536 units a turn

}  // namespace

// Parameters A and B are the ring's screen place; the first kind float keeps its rotation.
void Tutorialobj::DrawSelf() {
  KindFloats[0] += kTurnPerFrame;
  const float x = ParameterA, y = ParameterB;
  DrawImageEx(kObjectSheetSet, {197, 979, 204, 204}, {x, y, 204, 204}, kTutorialPriority,
              static_cast<int>(KindFloats[0]), 0.5f, 0.5f, kTutorialColor, 0);
  if (State == 1)
    ::DrawImage(kObjectSheetSet, {437, 1036, 177, 88}, {x - 200, y + 30, 177, 88}, kTutorialPriority, kTutorialColor);
}
