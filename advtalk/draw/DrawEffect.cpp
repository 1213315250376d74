// The effect-set builders: each makes one pooled effect and appends it to the list it names, making the
// list on first need.
#include "advtalk/draw/DrawEffect.h"

#include <algorithm>

#include "advtalk/draw/ADV_allocator.h"

namespace {

template <class Kind, class... Args>
void Append(std::shared_ptr<EffectList>& list, Args&&... args) {
  EffectPtr effect = MakePooled<Kind>(std::forward<Args>(args)...);
  if (!list) list = CreateEffectList();
  list->Entries.push_back(std::move(effect));
}

// The lists a loop over `looped` would be appended to: only `target`, when it exists yet.
void CheckNewLoop(const std::shared_ptr<EffectList>& looped, const std::shared_ptr<EffectList>& target) {
  const EffectList* targets[] = {target.get()};
  CheckLoopOver(looped.get(), std::span(targets, target ? 1 : 0), true);
}

}  // namespace

DrawEffect::DrawEffect(uint32_t reserve) {
  if (reserve == 0) return;
  timed_ = CreateEffectList();
  timed_->Entries.reserve(std::min(reserve, kMaxReserve));
}

void DrawEffect::move(uint32_t start, uint32_t duration, int32_t dx, int32_t dy, int32_t) {
  Append<MoveDrawEffectObject>(timed_, start, duration, dx, dy);
}

void DrawEffect::movePersistent(uint32_t start, uint32_t duration, int32_t dx, int32_t dy, int32_t) {
  Append<MoveDrawEffectObject>(persistent_, start, duration, dx, dy);
}

void DrawEffect::rotate(uint32_t start, uint32_t duration, double radians, int32_t) {
  Append<RotateDrawEffectObject>(timed_, start, duration, radians);
}

void DrawEffect::rotatePersistent(uint32_t start, uint32_t duration, double radians, int32_t) {
  Append<RotateDrawEffectObject>(persistent_, start, duration, radians);
}

void DrawEffect::alpha(uint32_t start, uint32_t duration, int32_t value, int32_t) {
  Append<AlphaDrawEffectObject>(timed_, start, duration, value);
}

void DrawEffect::alphaPersistent(uint32_t start, uint32_t duration, int32_t value, int32_t) {
  Append<AlphaDrawEffectObject>(persistent_, start, duration, value);
}

void DrawEffect::color(uint32_t start, uint32_t duration, int32_t value, int32_t) {
  Append<ColorDrawEffectObject>(timed_, start, duration, value);
}

void DrawEffect::colorPersistent(uint32_t start, uint32_t duration, int32_t value, int32_t) {
  Append<ColorDrawEffectObject>(persistent_, start, duration, value);
}

// e's list is taken before this set's list may be made: `e.loop(0, n, e)` on an empty set then loops over
// nothing instead of over itself.
void DrawEffect::loop(uint32_t start, uint32_t count, const DrawEffect& e) {
  std::shared_ptr<EffectList> looped = e.timed_;
  CheckNewLoop(looped, timed_);
  Append<LoopDrawEffectObject>(timed_, start, count, std::move(looped));
}

void DrawEffect::loopPersistent(uint32_t start, const DrawEffect& e) {
  std::shared_ptr<EffectList> looped = e.timed_;
  CheckNewLoop(looped, persistent_);
  Append<PersistentLoopDrawEffectObject>(persistent_, start, std::move(looped));
}
