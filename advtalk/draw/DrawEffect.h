// DrawEffect: an effect set as scripts and the talk layout build it, a timed and a persistent effect list,
// each made on first need. The methods carry the script names, so each script registration calls one.
#pragma once

#include <cstdint>
#include <memory>

#include "advtalk/draw/EffectList.h"

class DrawEffect {
 public:
  // The reserve is a hint only, capped at this many entries (a script's -1 arrives as 2^32 - 1).
  static constexpr uint32_t kMaxReserve = 1024;

  DrawEffect() = default;
  // When reserve > 0, the timed list is made with room for that many entries (at most kMaxReserve).
  explicit DrawEffect(uint32_t reserve);
  virtual ~DrawEffect() = default;

  // The trailing int of move, rotate, alpha and color is accepted and ignored.
  void move(uint32_t start, uint32_t duration, int32_t dx, int32_t dy, int32_t);
  void movePersistent(uint32_t start, uint32_t duration, int32_t dx, int32_t dy, int32_t);
  void rotate(uint32_t start, uint32_t duration, double radians, int32_t);
  void rotatePersistent(uint32_t start, uint32_t duration, double radians, int32_t);
  void alpha(uint32_t start, uint32_t duration, int32_t value, int32_t);
  void alphaPersistent(uint32_t start, uint32_t duration, int32_t value, int32_t);
  void color(uint32_t start, uint32_t duration, int32_t value, int32_t);
  void colorPersistent(uint32_t start, uint32_t duration, int32_t value, int32_t);
  // A loop over e's timed list (e's persistent list is not used). Throws LoopRefusedError, changing
  // nothing, when the loop could reach this set's timed list or e's list already nests too deep.
  void loop(uint32_t start, uint32_t count, const DrawEffect& e);
  void loopPersistent(uint32_t start, const DrawEffect& e);

  const std::shared_ptr<EffectList>& Timed() const { return timed_; }
  const std::shared_ptr<EffectList>& Persistent() const { return persistent_; }

 private:
  std::shared_ptr<EffectList> timed_;
  std::shared_ptr<EffectList> persistent_;
};

struct LuaClass;

// Script registration (DrawEffect_binding.cpp).
extern const LuaClass kDrawEffectClass;
