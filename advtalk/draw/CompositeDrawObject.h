// CompositeDrawObject: what the three composite kinds share. A composite's own effect lists are never
// evaluated; effects, colour and moves given to it reach its children, which are evaluated and drawn in
// the order added.
#pragma once

#include <vector>

#include "advtalk/draw/IDrawObject.h"

class CompositeDrawObject : public IDrawObject {
 public:
  // Base rectangle: (position, 0, 0).
  explicit CompositeDrawObject(const CADVPoint& position);

  void Update(uint32_t t) override;
  // Each child with its own current rectangle, colour and angle; the composite's arguments are not used.
  void Draw(IDrawPhysicalLayer& drawLayer, IFontPhysicalLayer& fontLayer, const CADVRect& rect, int priority,
            uint32_t color, double angle) override;
  void ClearEffect() override;
  void SetDrawEffect(const DrawEffect& e) override;
  void SetColorValue(uint32_t color) override;
  // Moves every child by the same difference.
  void SetPos(const CADVPoint& p) override;

  // Appends a child where it stands, as the text layout places each character (a null child is ignored).
  void AddLaidOutChild(const DrawObjectPtr& child);
  const std::vector<DrawObjectPtr>& Children() const { return children_; }

 protected:
  void CollectLists(ListSet& lists) const override;
  void AppendEffects(const DrawEffect& e, ListSet& done) override;

  std::vector<DrawObjectPtr> children_;
};
