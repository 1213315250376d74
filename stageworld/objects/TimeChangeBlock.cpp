// The time-change block: fades out and in on a timer, solid while opaque enough.
#include "stageworld/objects/TimeChangeBlock.h"

#include <algorithm>
#include <limits>

// Kind integer 5 counts the frames of the current phase; a phase ends when the count reaches its length.
void TimeChangeBlock::Update() {
  int& count = KindInts[4];
  if (count < std::numeric_limits<int>::max()) count += 1;
  if (State == 0) {
    Opacity -= 10;
    if (static_cast<float>(count) >= ParameterA) {
      State = 1;
      count = 0;
    }
  } else if (State == 1) {
    Opacity += 10;
    if (static_cast<float>(count) >= ParameterB) {
      State = 0;
      count = 0;
    }
  }
  Opacity = std::clamp(Opacity, 10, 255);
  Solid = Opacity >= 100 ? 1 : 0;
  UpdateBox();
}
