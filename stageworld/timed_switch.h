// The logic the appear switch and the hidden switch share: pressing, the switch time, the glow and the
// sparks. Each switch names its counter, its targets and its sprites in a TimedSwitchKind.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

struct TimedSwitchKind {
  int* counter;  // the stage's switch time of this kind
  int targetKindNumber;
  int targetPressedState;  // the State a press gives each target
  int targetCellValue;  // the occupancy flag a press writes under each target
  float offSourceX, onSourceX, glowSourceX;
};

// The members both switch classes carry.
struct TimedSwitchParts {
  int& glowAlpha;
  uint8_t& glowRising;
  uint8_t& on;
};

void PressTimedSwitch(cEnemyObjectBase& self, TimedSwitchParts parts, const TimedSwitchKind& kind);
// Box, presses, the switch time and the sparks of one frame.
void InteractTimedSwitch(cEnemyObjectBase& self, TimedSwitchParts parts, const TimedSwitchKind& kind,
                         void (*press)(cEnemyObjectBase&));
void DrawTimedSwitch(cEnemyObjectBase& self, TimedSwitchParts parts, const TimedSwitchKind& kind);
