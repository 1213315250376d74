// SentStringDrawObject: a revealed message. Its characters are evaluated at the sentence's frame counter;
// its reveal countdown tells the screen layout how long the message still runs.
#pragma once

#include <memory>
#include <vector>

#include "advtalk/draw/CompositeDrawObject.h"

class ADVDrawList;
class IMessageStructure;
struct stMessageWindowSetting;

class SentStringDrawObject : public CompositeDrawObject {
 public:
  // The settings are the talk layer's, which outlives its messages; they are read, never owned.
  SentStringDrawObject(const CADVPoint& position, const stMessageWindowSetting* setting);

  // Lays the parsed markup out into revealed children inside the wrap rectangle, sets the reveal countdown
  // and the voice frames, and writes the laid-out size to `out`.
  void Build(const std::vector<std::shared_ptr<IMessageStructure>>& nodes, ADVDrawList& drawList,
             uint32_t color, int32_t voiceFrames, const CADVRect* wrap, CADVRect& out);

  // Skip shows every character at once and ends the countdown.
  void Step(bool skip) override;

  // Frames until the message may be left (set by the layout; the screen layout reads it).
  int32_t GetRevealCountdown() const { return revealCountdown_; }
  void SetRevealCountdown(int32_t frames) { revealCountdown_ = frames; }
  int32_t GetVoiceFrames() const { return voiceFrames_; }
  void SetVoiceFrames(int32_t frames) { voiceFrames_ = frames; }
  const stMessageWindowSetting* Setting() const { return setting_; }

 private:
  void CountDownReveal(bool skip);

  int32_t revealCountdown_ = 0;
  int32_t voiceFrames_ = 0;
  const stMessageWindowSetting* setting_;
};
