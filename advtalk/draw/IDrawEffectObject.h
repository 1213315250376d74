// IDrawEffectObject and its six kinds: the timed changes of a talk object's position, angle, alpha and
// colour, and loops over lists of them. Effects are immutable once made and shared between effect sets and
// objects; each is a pure function of the frames since its start.
#pragma once

#include <cstdint>
#include <memory>

#include "advtalk/draw/CADVRect.h"

struct EffectList;

class IDrawEffectObject {
 public:
  // end = start + duration, saturated at 0xFFFFFFFF.
  IDrawEffectObject(uint32_t start, uint32_t duration);
  virtual ~IDrawEffectObject() = default;
  // Adds the part of the effect reached t frames after its start.
  virtual void Apply(CADVRect& rect, uint32_t& color, double& angle, uint32_t t) const = 0;
  // Adds the whole effect.
  virtual void ApplyFinal(CADVRect& rect, uint32_t& color, double& angle) const {}
  // The list a loop runs over; null for every other kind.
  virtual const EffectList* LoopedList() const { return nullptr; }

  uint32_t Start() const { return start_; }
  uint32_t End() const { return end_; }
  uint32_t Duration() const { return duration_; }

 protected:
  uint32_t start_;
  uint32_t end_;
  uint32_t duration_;
};

class MoveDrawEffectObject : public IDrawEffectObject {
 public:
  MoveDrawEffectObject(uint32_t start, uint32_t duration, int32_t dx, int32_t dy);
  void Apply(CADVRect& rect, uint32_t& color, double& angle, uint32_t t) const override;
  void ApplyFinal(CADVRect& rect, uint32_t& color, double& angle) const override;

 private:
  int32_t dx_, dy_;
  float perFrameX_, perFrameY_;
};

class RotateDrawEffectObject : public IDrawEffectObject {
 public:
  RotateDrawEffectObject(uint32_t start, uint32_t duration, double radians);
  void Apply(CADVRect& rect, uint32_t& color, double& angle, uint32_t t) const override;
  void ApplyFinal(CADVRect& rect, uint32_t& color, double& angle) const override;

 private:
  double total_;
  double perFrame_;
};

// What the alpha and colour kinds share: a signed change in whole units of a byte, and its per-frame rate.
class ByteDeltaDrawEffect : public IDrawEffectObject {
 public:
  ByteDeltaDrawEffect(uint32_t start, uint32_t duration, int32_t value);

 protected:
  // trunc(rate x t), and the whole value, both clamped to +-512: beyond that a 0..255 byte clamps alike,
  // and 2^31 - 1 over one frame must not overflow an int.
  int DeltaAt(uint32_t t) const;
  int WholeDelta() const;

  int32_t value_;
  float perFrame_;
};

class AlphaDrawEffectObject : public ByteDeltaDrawEffect {
 public:
  using ByteDeltaDrawEffect::ByteDeltaDrawEffect;
  void Apply(CADVRect& rect, uint32_t& color, double& angle, uint32_t t) const override;
  void ApplyFinal(CADVRect& rect, uint32_t& color, double& angle) const override;
};

// The same signed change on the red, green and blue bytes, each clamped on its own; alpha untouched.
class ColorDrawEffectObject : public ByteDeltaDrawEffect {
 public:
  using ByteDeltaDrawEffect::ByteDeltaDrawEffect;
  void Apply(CADVRect& rect, uint32_t& color, double& angle, uint32_t t) const override;
  void ApplyFinal(CADVRect& rect, uint32_t& color, double& angle) const override;
};

// Runs a shared timed list `count` times, one cycle lasting period + 1 frames; it ends after count x period
// frames, so the last cycle does not complete. The period is the list's last end frame when the loop is made.
class LoopDrawEffectObject : public IDrawEffectObject {
 public:
  LoopDrawEffectObject(uint32_t start, uint32_t count, std::shared_ptr<EffectList> list);
  void Apply(CADVRect& rect, uint32_t& color, double& angle, uint32_t t) const override;
  void ApplyFinal(CADVRect& rect, uint32_t& color, double& angle) const override;
  const EffectList* LoopedList() const override { return list_.get(); }
  uint32_t Period() const { return period_; }

 private:
  uint32_t count_;
  uint32_t period_ = 0;
  std::shared_ptr<EffectList> list_;
};

// Cycles a shared timed list for as long as its object lives; never finishes.
class PersistentLoopDrawEffectObject : public IDrawEffectObject {
 public:
  PersistentLoopDrawEffectObject(uint32_t start, std::shared_ptr<EffectList> list);
  void Apply(CADVRect& rect, uint32_t& color, double& angle, uint32_t t) const override;
  const EffectList* LoopedList() const override { return list_.get(); }
  uint32_t Period() const { return period_; }

 private:
  uint32_t period_ = 0;
  std::shared_ptr<EffectList> list_;
};

// Forgets that a too deep loop was already logged.
void ResetDrawEffectState();
