// The tag handler and icon handler that the talk manager installs into the message-window setting.
#include "advtalk/markup/message_tags.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "advtalk/draw/CADVRect.h"
#include "advtalk/draw/color_number.h"
#include "advtalk/draw/stMessageWindowSetting.h"
#include "advtalk/markup/MessageParser.h"

namespace {

// strtol rules, clamped to int32 so a long number cannot overflow; 0 when the text is not a number.
int32_t ReadSize(const char* text) {
  // A tag with no argument behaves like a text that is not a number.
  if (!text) return 0;
  // strtoll skips leading space, takes a sign, and stops at the first non-digit, so "12px" reads
  // as 12; a text with no number reads as 0.
  const long long value = std::strtoll(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return int32_t(value);
}

// What one tag sets for its content.
struct TagResults {
  const char* argument;
  // These are references to the handler's output parameters, so each rule writes its result
  // straight to the caller.
  std::optional<uint16_t>& style;
  std::optional<uint32_t>& color;
  std::optional<uint32_t>& size;
};

struct TagRule {
  const char* name;
  void (*apply)(TagResults& out);
};

// Names are matched in table order and the first match applies; MessageTagVocabulary lists them in
// this same order.
const TagRule kTagRules[] = {
    {"tume", [](TagResults& out) { out.style = 0x8000; }},
    {"size", [](TagResults& out) { out.size = uint32_t(ReadSize(out.argument)); }},
    {"red", [](TagResults& out) { out.color = 0xFFFF0000u; }},
    {"white", [](TagResults& out) { out.color = 0xFFFFFFFFu; }},
    {"color", [](TagResults& out) { out.color = ParseColorNumber(out.argument); }},
};

}  // namespace

void HandleMessageTag(const char* name, const char* argument, uint16_t, uint32_t, uint32_t,
                      std::optional<uint16_t>& style, std::optional<uint32_t>& color,
                      std::optional<uint32_t>& size) {
  // A null name sets nothing, so every size, style and colour stays inherited.
  if (!name) return;
  for (const TagRule& rule : kTagRules) {
    if (std::strcmp(name, rule.name) != 0) continue;
    TagResults out{argument, style, color, size};
    rule.apply(out);
    return;
  }
}

std::vector<std::string_view> MessageTagVocabulary() {
  // Ruby and icon come first, followed by the handler's names.
  std::vector<std::string_view> names = {kRubiTagName, kIconTagName};
  for (const TagRule& rule : kTagRules) names.emplace_back(rule.name);
  return names;
}

stImageSet* ResolveMessageIcon(const char*, CADVRect& source, uint32_t& color) {
  source = CADVRect(0, 0, 30, 30);
  color = 0xFFFFFFFFu;
  return nullptr;
}

// With these values, MessageLineHeight gives 10 + 12 + 24 = 46.
void SetGameMessageWindowValues(stMessageWindowSetting& setting) {
  setting.FontSize = 24;
  setting.FontStyle = 0;
  setting.RubySize = 12;
  setting.RubyStyle = 0;
  setting.RubySpacing = 0;
  setting.TextSpacing = 0;
  setting.LineGap = 10;
  setting.FramesPerChar = 1;
  setting.PauseFrames = 12;
  setting.AutoWait = 120;
  setting.VoiceMargin = 15;
  setting.TagHandler = HandleMessageTag;
  setting.IconHandler = ResolveMessageIcon;
}
