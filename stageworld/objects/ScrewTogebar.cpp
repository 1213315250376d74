// The turning spiked bar.
#include "stageworld/objects/ScrewTogebar.h"

#include "engine/draw_queue.h"
#include "engine/image_slots.h"
#include "stageworld/checked_convert.h"
#include "stageworld/kind_support.h"

// Parameter A turns by parameter B a frame and is kept within one turn, so it never grows out of range.
void ScrewTogebar::Update() {
  HalfWidth = static_cast<float>(KindInts[4]);
  HalfHeight = static_cast<float>(KindInts[1]);
  ParameterA = WrapAngle(ParameterA + (g_SlowMotionCounter >= 1 ? ParameterB * 0.5f : ParameterB));
  Heading = TruncateToInt(ParameterA);
}

void ScrewTogebar::DrawSelf() {
  DrawCellEx(kSpikeBallSheetSet, 4, DrawPosition.x - HalfWidth, DrawPosition.y - HalfHeight, 39767,
             TruncateToInt(ParameterA), 0, 0.5f, 0.5f, (HalfWidth + 5.0f) / 190.0f, (HalfHeight + 5.0f) / 30.0f,
             PackArgb(255, Red, Green, Blue), 0, false, 0, 0, 0, 0);
}
