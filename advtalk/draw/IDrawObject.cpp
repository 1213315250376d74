// Talk objects' evaluation and step: the timed list is applied by end frame and, once final, folded into
// the base values and released; the persistent list is applied on top every frame and never folded.
#include "advtalk/draw/IDrawObject.h"

#include <algorithm>

#include "advtalk/draw/DrawEffect.h"
#include "advtalk/draw/color_number.h"

namespace {

using ListSet = boost::container::small_vector<const EffectList*, 8>;

bool Contains(const ListSet& lists, const EffectList* list) {
  return std::find(lists.begin(), lists.end(), list) != lists.end();
}

// Shares `from` when nothing is held; otherwise appends its entries once per call. Appending a list to
// itself copies by index after reserving, so the range read is never the one reallocated.
void AppendList(std::shared_ptr<EffectList>& own, const std::shared_ptr<EffectList>& from, ListSet& done) {
  if (!from) return;
  if (!own) {
    own = from;
    done.push_back(own.get());
    return;
  }
  if (Contains(done, own.get())) return;
  done.push_back(own.get());
  auto& entries = own->Entries;
  const std::size_t count = from->Entries.size();
  entries.reserve(entries.size() + count);
  for (std::size_t i = 0; i < count; ++i) entries.push_back(from->Entries[i]);
}

}  // namespace

void IDrawObject::Update(uint32_t t) {
  current_ = base_;
  currentColor_ = baseColor_;
  currentAngle_ = baseAngle_;
  if (timed_) ApplyTimed(t);
  if (!persistent_) return;
  for (const EffectPtr& e : persistent_->Entries)
    if (e->Start() <= t) e->Apply(current_, currentColor_, currentAngle_, t - e->Start());
}

void IDrawObject::ApplyTimed(uint32_t t) {
  for (const EffectPtr& e : timed_->Entries) {
    if (final_) {
      e->ApplyFinal(current_, currentColor_, currentAngle_);
      base_.p = current_.p;
      baseColor_ = currentColor_;
      baseAngle_ = currentAngle_;
    } else if (t < e->Start()) {
      continue;
    } else if (t >= e->End()) {
      e->ApplyFinal(current_, currentColor_, currentAngle_);
    } else {
      e->Apply(current_, currentColor_, currentAngle_, t - e->Start());
    }
  }
  if (!final_) return;
  ReleaseEffectList(timed_);
  final_ = false;
}

void IDrawObject::ClearEffect() {
  ReleaseEffectList(timed_);
  ReleaseEffectList(persistent_);
  frame_ = 0;
  final_ = false;
}

void IDrawObject::SetDrawEffect(const DrawEffect& e) {
  frame_ = 0;
  final_ = false;
  timed_ = e.Timed();
  persistent_ = e.Persistent();
  if (timed_) SortTimed();
}

void IDrawObject::SortTimed() {
  SortByEndFrame(*timed_);
  totalLength_ = int32_t(LastEndFrame(*timed_));
}

// Every list that would grow is checked before any changes, so a refused call leaves all of them as they were.
void IDrawObject::AddDrawEffect(const DrawEffect& e) {
  ListSet targets;
  CollectLists(targets);
  const std::span<const EffectList* const> lists(targets.data(), targets.size());
  CheckLoopsJoining(e.Timed().get(), lists);
  CheckLoopsJoining(e.Persistent().get(), lists);
  ListSet done;
  AppendEffects(e, done);
}

void IDrawObject::CollectLists(ListSet& lists) const {
  if (timed_) lists.push_back(timed_.get());
  if (persistent_) lists.push_back(persistent_.get());
}

void IDrawObject::AppendEffects(const DrawEffect& e, ListSet& done) {
  final_ = false;
  AppendList(timed_, e.Timed(), done);
  AppendList(persistent_, e.Persistent(), done);
  if (timed_) SortTimed();
}

// frame == total length is kept: an object given effects that already ended is evaluated every frame and
// never turns final, showing the same picture.
void IDrawObject::Step(bool skip) {
  if (skip || frame_ == totalLength_) final_ = true;
  Update(uint32_t(frame_));
  frame_ = int32_t(uint32_t(frame_) + 1u);  // wraps instead of overflowing after 2^31 frames
  CountDownDelete();
}

void IDrawObject::CountDownDelete() {
  if (deleteCountdown_ > 0 && --deleteCountdown_ == 0) deleted_ = true;
}

void IDrawObject::SetDelete(int32_t n) {
  if (n > 0)
    deleteCountdown_ = n;
  else
    deleted_ = true;
}

void IDrawObject::SetColor(const char* text) { SetColorValue(ParseColorNumber(text)); }
