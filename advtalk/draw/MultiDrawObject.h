// MultiDrawObject: a group (a character's body and face). Its children run on their own frame counters
// and delete countdowns; the group counts down only its own delete countdown.
#pragma once

#include "advtalk/draw/CompositeDrawObject.h"

class MultiDrawObject : public CompositeDrawObject {
 public:
  using CompositeDrawObject::CompositeDrawObject;

  // Moves the child by the group's position, then appends it. A null child is ignored.
  void AddChild(const DrawObjectPtr& child);
  void Step(bool skip) override;
};
