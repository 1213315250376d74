// Composite objects forward evaluation, drawing, effects, colour and moves to their children.
#include "advtalk/draw/CompositeDrawObject.h"

CompositeDrawObject::CompositeDrawObject(const CADVPoint& position) {
  base_ = CADVRect(position.x, position.y, 0, 0);
}

void CompositeDrawObject::AddLaidOutChild(const DrawObjectPtr& child) {
  if (child) children_.push_back(child);
}

void CompositeDrawObject::Update(uint32_t t) {
  for (const DrawObjectPtr& child : children_) child->Update(t);
}

void CompositeDrawObject::Draw(IDrawPhysicalLayer& drawLayer, IFontPhysicalLayer& fontLayer, const CADVRect&,
                               int priority, uint32_t, double) {
  for (const DrawObjectPtr& child : children_)
    child->Draw(drawLayer, fontLayer, child->CurrentRect(), priority, child->CurrentColor(), child->CurrentAngle());
}

void CompositeDrawObject::ClearEffect() {
  for (const DrawObjectPtr& child : children_) child->ClearEffect();
}

void CompositeDrawObject::SetDrawEffect(const DrawEffect& e) {
  for (const DrawObjectPtr& child : children_) child->SetDrawEffect(e);
}

void CompositeDrawObject::SetColorValue(uint32_t color) {
  baseColor_ = color;
  for (const DrawObjectPtr& child : children_) child->SetColorValue(color);
}

void CompositeDrawObject::SetPos(const CADVPoint& p) {
  const float dx = p.x - base_.p.x, dy = p.y - base_.p.y;
  base_.p = p;
  for (const DrawObjectPtr& child : children_) {
    const CADVPoint& at = child->GetRect().p;
    child->SetPos(CADVPoint(at.x + dx, at.y + dy));
  }
}

void CompositeDrawObject::CollectLists(ListSet& lists) const {
  for (const DrawObjectPtr& child : children_) child->CollectLists(lists);
}

// A character's body and face share their entrance set's list: a move given to the character through the
// group must grow that list once, or the character would move twice as far.
void CompositeDrawObject::AppendEffects(const DrawEffect& e, ListSet& done) {
  for (const DrawObjectPtr& child : children_) child->AppendEffects(e, done);
}
