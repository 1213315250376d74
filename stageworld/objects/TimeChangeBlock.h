// The time-change block: fades out and in on a timer, solid while opaque enough.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class TimeChangeBlock : public cEnemyObjectBase {
 public:
  int Opacity = 0;  // 10..255 once running

  void Update() override;
};
