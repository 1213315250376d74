// The effect kinds' number rules: per-frame rates are floats, t is converted to float, results are
// truncated toward zero and each colour channel is clamped on its own.
#include "advtalk/draw/IDrawEffectObject.h"

#include <algorithm>
#include <cmath>

#include "advtalk/draw/EffectList.h"
#include "engine/argb.h"
#include "kit/dx_log.h"

namespace {

// Loop levels being evaluated right now (main thread only).
int loopDepth = 0;

// What has been logged once already; ResetDrawEffectState starts it over.
struct EffectLog {
  bool deepLoop = false;
};
EffectLog effectLog;

// Enters one loop level for its lifetime; Allowed() is false past the nesting bound, so a chain of loops
// joined after they were built (AddDrawEffect, appends to a looped set) cannot exhaust the stack.
class LoopLevel {
 public:
  LoopLevel() { ++loopDepth; }
  ~LoopLevel() { --loopDepth; }
  LoopLevel(const LoopLevel&) = delete;
  LoopLevel& operator=(const LoopLevel&) = delete;
  bool Allowed() const {
    if (loopDepth <= kMaxLoopNesting) return true;
    if (!effectLog.deepLoop) {
      effectLog.deepLoop = true;
      kit::LogAddUtf8("Talk effects: loops nested deeper than 32 levels; the deeper levels are left out");
    }
    return false;
  }
};

uint32_t SaturatedSum(uint64_t a, uint64_t b) { return uint32_t(std::min<uint64_t>(a + b, 0xFFFFFFFFu)); }

float PerFrame(int32_t value, uint32_t duration) { return duration ? float(value) / float(duration) : 0.0f; }

uint32_t AddToAlpha(uint32_t color, int delta) {
  return WithAlpha(std::clamp(int(color >> 24) + delta, 0, 255), color);
}

uint32_t AddToRgb(uint32_t color, int delta) {
  uint32_t out = color & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const int c = std::clamp(int(color >> shift & 0xFF) + delta, 0, 255);
    out |= uint32_t(c) << shift;
  }
  return out;
}

void ApplyLoopCycle(const EffectList* list, uint32_t period, CADVRect& rect, uint32_t& color, double& angle,
                    uint32_t t) {
  if (!list) return;
  // 64 bits: a period of 0xFFFFFFFF must not make the divisor 0.
  const auto d = uint32_t(uint64_t(t) % (uint64_t(period) + 1));
  for (const EffectPtr& e : list->Entries) {
    if (d < e->Start()) continue;
    if (d < e->End())
      e->Apply(rect, color, angle, d - e->Start());
    else
      e->ApplyFinal(rect, color, angle);
  }
}

}  // namespace

void ResetDrawEffectState() { effectLog = {}; }

IDrawEffectObject::IDrawEffectObject(uint32_t start, uint32_t duration)
    : start_(start), end_(SaturatedSum(start, duration)), duration_(duration) {}

MoveDrawEffectObject::MoveDrawEffectObject(uint32_t start, uint32_t duration, int32_t dx, int32_t dy)
    : IDrawEffectObject(start, duration),
      dx_(dx),
      dy_(dy),
      perFrameX_(PerFrame(dx, duration)),
      perFrameY_(PerFrame(dy, duration)) {}

void MoveDrawEffectObject::Apply(CADVRect& rect, uint32_t&, double&, uint32_t t) const {
  rect.p.x += std::trunc(perFrameX_ * float(t));
  rect.p.y += std::trunc(perFrameY_ * float(t));
}

void MoveDrawEffectObject::ApplyFinal(CADVRect& rect, uint32_t&, double&) const {
  rect.p.x += float(dx_);
  rect.p.y += float(dy_);
}

RotateDrawEffectObject::RotateDrawEffectObject(uint32_t start, uint32_t duration, double radians)
    : IDrawEffectObject(start, duration), total_(radians), perFrame_(duration ? radians / duration : 0.0) {}

void RotateDrawEffectObject::Apply(CADVRect&, uint32_t&, double& angle, uint32_t t) const {
  angle += double(t) * perFrame_;
}

void RotateDrawEffectObject::ApplyFinal(CADVRect&, uint32_t&, double& angle) const { angle += total_; }

ByteDeltaDrawEffect::ByteDeltaDrawEffect(uint32_t start, uint32_t duration, int32_t value)
    : IDrawEffectObject(start, duration), value_(value), perFrame_(PerFrame(value, duration)) {}

int ByteDeltaDrawEffect::DeltaAt(uint32_t t) const {
  return int(std::clamp(std::trunc(perFrame_ * float(t)), -512.0f, 512.0f));
}

int ByteDeltaDrawEffect::WholeDelta() const { return std::clamp(value_, -512, 512); }

void AlphaDrawEffectObject::Apply(CADVRect&, uint32_t& color, double&, uint32_t t) const {
  color = AddToAlpha(color, DeltaAt(t));
}

void AlphaDrawEffectObject::ApplyFinal(CADVRect&, uint32_t& color, double&) const {
  color = AddToAlpha(color, WholeDelta());
}

void ColorDrawEffectObject::Apply(CADVRect&, uint32_t& color, double&, uint32_t t) const {
  color = AddToRgb(color, DeltaAt(t));
}

void ColorDrawEffectObject::ApplyFinal(CADVRect&, uint32_t& color, double&) const {
  color = AddToRgb(color, WholeDelta());
}

// Start and end both at `start` until the list has entries; count x period and the end saturate at 32 bits.
LoopDrawEffectObject::LoopDrawEffectObject(uint32_t start, uint32_t count, std::shared_ptr<EffectList> list)
    : IDrawEffectObject(start, 0), count_(count), list_(std::move(list)) {
  if (!list_ || list_->Entries.empty()) return;
  period_ = LargestEndFrame(list_.get());
  const uint64_t length = uint64_t(count_) * period_;
  duration_ = uint32_t(std::min<uint64_t>(length, 0xFFFFFFFFu));
  end_ = SaturatedSum(start_, length);
}

void LoopDrawEffectObject::Apply(CADVRect& rect, uint32_t& color, double& angle, uint32_t t) const {
  const LoopLevel level;
  if (level.Allowed()) ApplyLoopCycle(list_.get(), period_, rect, color, angle, t);
}

void LoopDrawEffectObject::ApplyFinal(CADVRect& rect, uint32_t& color, double& angle) const {
  const LoopLevel level;
  if (!level.Allowed() || !list_) return;
  for (const EffectPtr& e : list_->Entries) e->ApplyFinal(rect, color, angle);
}

PersistentLoopDrawEffectObject::PersistentLoopDrawEffectObject(uint32_t start, std::shared_ptr<EffectList> list)
    : IDrawEffectObject(start, 0), period_(LargestEndFrame(list.get())), list_(std::move(list)) {}

void PersistentLoopDrawEffectObject::Apply(CADVRect& rect, uint32_t& color, double& angle, uint32_t t) const {
  const LoopLevel level;
  if (level.Allowed()) ApplyLoopCycle(list_.get(), period_, rect, color, angle, t);
}
