// SentStringDrawObject::Build and StringDrawObject::Build: parsed markup laid out into character objects,
// and for a sentence the frame on which each character appears and how long the message then waits.
#include <algorithm>
#include <climits>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/DrawEffect.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/draw/stMessageWindowSetting.h"
#include "advtalk/markup/IMessageStructure.h"

namespace {

// The sentence's reveal clock, in frames. Delays come from scripts unchecked, so a negative one reads as 0,
// and the clock runs in 64 bits: a huge pause cannot wrap a start frame to before the text's beginning.
class RevealClock {
 public:
  explicit RevealClock(const stMessageWindowSetting& setting)
      : perChar_(std::max(setting.FramesPerChar, 0)), pause_(std::max(setting.PauseFrames, 0)), clock_(perChar_) {}

  void Give(eMessageType type, const char* bytes, size_t length, IDrawObject& object) {
    const bool pause = type == eMessageType::Main && IsPauseCharacter(DecodeCharacter(bytes, length));
    int64_t delay = 0;
    if (type == eMessageType::Main) delay = pause ? pause_ : perChar_;
    else if (type == eMessageType::Icon) delay = perChar_;
    // In a run of pause characters only the last one pauses: the one before it gives its pause back. It
    // would get its reveal again at the clock taken back, which is the frame it already has, so it keeps
    // its one reveal pair.
    if (pause && pauseRun_) clock_ += perChar_ - pause_;
    DrawEffect reveal;
    reveal.alpha(0, 0, -255, 0);
    reveal.alpha(StartFrame(), 0, 255, 0);
    object.SetDrawEffect(reveal);
    clock_ += delay;
    pauseRun_ = pause;
    if (delay != 0) lastDelay_ = delay;
  }

  // The frame on which the last character appears plus the auto wait, or the voice when that is longer.
  int32_t Countdown(const stMessageWindowSetting& setting, int32_t voiceFrames) const {
    const int64_t frames = clock_ - lastDelay_ + std::max(setting.AutoWait, 0);
    return std::max(int32_t(std::min<int64_t>(frames, INT32_MAX)), voiceFrames);
  }

 private:
  uint32_t StartFrame() const { return uint32_t(std::clamp<int64_t>(clock_, 0, 0xFFFFFFFF)); }

  int64_t perChar_;
  int64_t pause_;
  int64_t clock_;
  int64_t lastDelay_ = 0;
  bool pauseRun_ = false;
};

// Lays the nodes out from the object's position, between a marker selecting the text's font and colour and
// one restoring the font layer's, so whatever is drawn after the object finds the layer as it was. The
// guard restores the layer on every exit, an exception included.
void BuildNodes(const MessageStructureList& nodes, ADVDrawList& drawList, const stMessageWindowSetting& setting,
                const CADVPoint& position, uint32_t color, const MessageObjectCallback& callback,
                const CADVRect* wrap, CADVRect& out) {
  IFontPhysicalLayer& font = MessageFontLayer(drawList);
  FontStateGuard guard(font);
  const CADVPoint lineStart(position.x, position.y + float(setting.RubySize));
  const uint16_t style = uint16_t((guard.Style() & 0xF000) | (setting.FontStyle & 0x0FFF));
  callback(eMessageType::FontChange, nullptr, 0, MakeTextCHANGESPIRITObject(setting.FontSize, style, color));
  font.SelectFont(uint16_t(setting.FontSize), style);
  font.SetColor(color);
  const float lineAdvance = float(MessageLineHeight(setting));
  CADVPoint cursor = lineStart;
  for (const std::shared_ptr<IMessageStructure>& node : nodes) {
    if (!node) continue;
    CADVPoint next;
    node->Layout(setting, drawList, lineStart, cursor, lineAdvance, &callback, wrap, next);
    cursor = next;
  }
  guard.Restore();
  callback(eMessageType::FontChange, nullptr, 0,
           MakeTextCHANGESPIRITObject(guard.Size(), guard.Style(), guard.Color()));
  out = CADVRect(0, 0, cursor.x - lineStart.x, float(setting.FontSize + setting.RubySize));
}

}  // namespace

void SentStringDrawObject::Build(const std::vector<std::shared_ptr<IMessageStructure>>& nodes,
                                 ADVDrawList& drawList, uint32_t color, int32_t voiceFrames, const CADVRect* wrap,
                                 CADVRect& out) {
  out = CADVRect();
  if (!setting_ || !drawList.GetFontLayer()) return;
  voiceFrames_ = voiceFrames;
  RevealClock clock(*setting_);
  const MessageObjectCallback reveal = [&](eMessageType type, const char* bytes, size_t length,
                                           const std::shared_ptr<IDrawObject>& object) {
    clock.Give(type, bytes, length, *object);
    AddLaidOutChild(object);
  };
  BuildNodes(nodes, drawList, *setting_, base_.p, color, reveal, wrap, out);
  revealCountdown_ = clock.Countdown(*setting_, voiceFrames);
}

void StringDrawObject::Build(const std::vector<std::shared_ptr<IMessageStructure>>& nodes, ADVDrawList& drawList,
                             const stMessageWindowSetting& setting, const CADVRect* wrap, CADVRect& out) {
  out = CADVRect();
  if (!drawList.GetFontLayer()) return;
  const MessageObjectCallback append = [this](eMessageType, const char*, size_t,
                                              const std::shared_ptr<IDrawObject>& object) { AddLaidOutChild(object); };
  BuildNodes(nodes, drawList, setting, base_.p, 0xFFFFFFFF, append, wrap, out);
}
