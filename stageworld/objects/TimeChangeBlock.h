// The time-change block: fades out and in on a timer, solid while opaque enough.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class TimeChangeBlock : public cEnemyObjectBase {
 public:
  int Opacity = 255;  // 10..255; starts opaque

  void Update() override;
};
