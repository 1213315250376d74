// Groups step their children, each on its own counters.
#include "advtalk/draw/MultiDrawObject.h"

void MultiDrawObject::AddChild(const DrawObjectPtr& child) {
  if (!child) return;
  const CADVPoint& at = child->GetRect().p;
  child->SetPos(CADVPoint(at.x + base_.p.x, at.y + base_.p.y));
  children_.push_back(child);
}

// The group's own frame counter stands still, but its delete countdown runs, so SetDelete(n) removes a
// character after n frames as it does any other object.
void MultiDrawObject::Step(bool skip) {
  for (const DrawObjectPtr& child : children_) child->Step(skip);
  CountDownDelete();
}
