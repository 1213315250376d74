// A stage marker on the stage-select map: shown once its stage is unlocked, hovered to choose the stage,
// drawn by stage range and cleared state with its stage number on the pennant, and with a ring, a name plate
// and the stage's title when hovered.
#pragma once

#include "engine/draw_queue.h"
#include "stageworld/cEnemyObjectBase.h"

// A digit 0-9 on the stage-select sheet (image set 39): the cell the cleared count and the flags' stage
// numbers are drawn from.
inline constexpr float kSelectDigitWidth = 38, kSelectDigitHeight = 64;
inline SpriteRect SelectDigitSource(int digit) {
  return {1475 + kSelectDigitWidth * static_cast<float>(digit), 1080, kSelectDigitWidth, kSelectDigitHeight};
}

class StageSelect_Stage : public cEnemyObjectBase {
 public:
  // State is the world number, Speed the stage number; the factory starts Alpha at 0, so a newly unlocked
  // marker fades in.
  int HoverCounter = 0;  // frames in a row under the mouse

  void Interact() override;
  void DrawSelf() override;
};
