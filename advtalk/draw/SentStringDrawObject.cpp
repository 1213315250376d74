// Sentences: the step that finishes characters on skip and counts the reveal down.
#include "advtalk/draw/SentStringDrawObject.h"

#include "advtalk/draw/stMessageWindowSetting.h"

SentStringDrawObject::SentStringDrawObject(const CADVPoint& position, const stMessageWindowSetting* setting)
    : CompositeDrawObject(position), setting_(setting) {}

void SentStringDrawObject::Step(bool skip) {
  if (skip) {
    for (const DrawObjectPtr& child : children_) child->SetFinal();
    final_ = true;
  } else if (frame_ == totalLength_) {
    final_ = true;
  }
  Update(uint32_t(frame_));
  frame_ = int32_t(uint32_t(frame_) + 1u);
  CountDownDelete();
  CountDownReveal(skip);
}

// With auto mode off the countdown ends as soon as only the auto wait would be left of it.
void SentStringDrawObject::CountDownReveal(bool skip) {
  if (revealCountdown_ <= 0) return;
  if (skip) {
    revealCountdown_ = 0;
    return;
  }
  --revealCountdown_;
  if (setting_ && !setting_->AutoFlag && revealCountdown_ < setting_->AutoWait) revealCountdown_ = 0;
}
