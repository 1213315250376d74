// IDrawObject: the base of everything the talk screen shows, with its effect evaluation, its per-frame step
// and the operations scripts call; NullDrawObject, which shows nothing. The kinds live in files named after
// them; draw_objects.h gathers them with their factories.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "advtalk/draw/CADVRect.h"
#include "advtalk/draw/EffectList.h"
#include "engine/argb.h"

class DrawEffect;
class IDrawPhysicalLayer;
class IFontPhysicalLayer;

class IDrawObject {
 public:
  IDrawObject() = default;
  IDrawObject(const IDrawObject&) = delete;
  IDrawObject& operator=(const IDrawObject&) = delete;
  virtual ~IDrawObject() = default;

  // Evaluates the effect lists for frame t into the current rectangle, colour and angle.
  virtual void Update(uint32_t t);
  virtual void Draw(IDrawPhysicalLayer& drawLayer, IFontPhysicalLayer& fontLayer, const CADVRect& rect,
                    int priority, uint32_t color, double angle) = 0;
  // Releases both lists; frame 0, final cleared, total length kept.
  virtual void ClearEffect();
  // Shares e's lists from frame 0.
  virtual void SetDrawEffect(const DrawEffect& e);
  // Adds e's entries, counted from the object's last SetDrawEffect, ClearEffect or creation. Throws
  // LoopRefusedError, changing nothing, when a loop among them could reach a list it joins.
  void AddDrawEffect(const DrawEffect& e);
  // One frame; skip makes every timed effect final.
  virtual void Step(bool skip);
  virtual void SetColorValue(uint32_t color) { baseColor_ = color; }
  CADVRect& GetRect() { return base_; }
  // Moves the base position; the size stays.
  virtual void SetPos(const CADVPoint& p) { base_.p = p; }
  double GetAngle() const { return baseAngle_; }
  void SetAngle(double radians) { baseAngle_ = radians; }
  virtual void FireCallback() {}

  // Script operations.
  void SetFinal() { final_ = true; }
  // n > 0: deleted after n more steps; otherwise deleted at once.
  void SetDelete(int32_t n);
  int32_t GetCount() const { return frame_; }
  uint8_t GetAlpha() const { return uint8_t(baseColor_ >> 24); }
  void SetAlpha(uint8_t a) { SetColorValue(WithAlpha(a, baseColor_)); }
  uint32_t GetColor() const { return baseColor_; }
  // Null text reads as 0.
  void SetColor(const char* text);

  bool IsDeleted() const { return deleted_; }
  bool IsFinal() const { return final_; }
  int32_t TotalLength() const { return totalLength_; }
  const CADVRect& CurrentRect() const { return current_; }
  uint32_t CurrentColor() const { return currentColor_; }
  double CurrentAngle() const { return currentAngle_; }
  const std::shared_ptr<EffectList>& TimedEffects() const { return timed_; }
  const std::shared_ptr<EffectList>& PersistentEffects() const { return persistent_; }

 protected:
  friend class CompositeDrawObject;  // forwards the two list operations below to its children
  using ListSet = boost::container::small_vector<const EffectList*, 8>;

  // The lists an AddDrawEffect would append to: this object's own, or, for a group, every child's.
  virtual void CollectLists(ListSet& lists) const;
  // Appends e's entries to each list of this object not already in `done`, then records it there: within
  // one call, a list shared by several children grows once.
  virtual void AppendEffects(const DrawEffect& e, ListSet& done);
  // Counts the delete countdown down one step.
  void CountDownDelete();

  bool deleted_ = false;
  int32_t frame_ = 0;
  int32_t totalLength_ = 0;
  bool final_ = false;
  int32_t deleteCountdown_ = -1;
  std::shared_ptr<EffectList> timed_;
  std::shared_ptr<EffectList> persistent_;
  CADVRect current_;
  uint32_t currentColor_ = 0xFFFFFFFF;
  double currentAngle_ = 0;
  CADVRect base_;
  uint32_t baseColor_ = 0xFFFFFFFF;
  double baseAngle_ = 0;

 private:
  void ApplyTimed(uint32_t t);
  void SortTimed();
};

// Stands in where a script asks for an object that does not exist: draws nothing.
class NullDrawObject : public IDrawObject {
 public:
  void Draw(IDrawPhysicalLayer&, IFontPhysicalLayer&, const CADVRect&, int, uint32_t, double) override {}
};

using DrawObjectPtr = std::shared_ptr<IDrawObject>;

struct LuaClass;

// Script registration (IDrawObject_binding.cpp).
extern const LuaClass kIDrawObjectClass;
