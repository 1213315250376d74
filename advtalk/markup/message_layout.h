// What the message layout shares between the node kinds and the two Builds: the object callback, the
// character tables, the line height, and the guard that puts the font layer back on every exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/FontPhysicalLayer.h"

class ADVDrawList;
class IDrawObject;
struct stMessageWindowSetting;

// The kind of each object the layout hands over.
enum class eMessageType : int { Main = 0, Ruby = 1, Icon = 2, FontChange = 3 };

// Receives every object the layout makes: its type, the character's bytes (null for icons and markers) and
// their length, and the object.
using MessageObjectCallback = std::function<void(eMessageType type, const char* bytes, size_t length,
                                                 const std::shared_ptr<IDrawObject>& object)>;

// Characters after which a run of sentence-end characters gets the sentence-end space.
bool IsSentenceEndCharacter(char16_t unit);
// Characters whose reveal is followed by the pause frames.
bool IsPauseCharacter(char16_t unit);
// All of them, in their table's order.
std::u16string_view PauseCharacters();
// The unit of the UTF-8 character at bytes (length bytes), or 0 when it does not decode.
char16_t DecodeCharacter(const char* bytes, size_t length);

// The font layer the layout measures and selects fonts through (the Builds refuse a list without one).
IFontPhysicalLayer& MessageFontLayer(ADVDrawList& drawList);

// Pixels from one line to the next: line gap + ruby size + font size.
int MessageLineHeight(const stMessageWindowSetting& setting);

// Remembers the font layer's size, style and colour and restores them when it goes out of scope, so an
// exception in mid-layout (no icon handler, a throwing tag handler, no memory) cannot leave later text at a
// ruby size or a tag's colour.
class FontStateGuard {
 public:
  explicit FontStateGuard(IFontPhysicalLayer& font)
      : font_(font), size_(font.GetFontSize()), style_(font.GetFontStyle()), color_(font.GetColor()) {}
  ~FontStateGuard() { Restore(); }
  FontStateGuard(const FontStateGuard&) = delete;
  FontStateGuard& operator=(const FontStateGuard&) = delete;

  void Restore() {
    font_.SetColor(color_);
    font_.SelectFont(size_, style_);
  }
  uint16_t Size() const { return size_; }
  uint16_t Style() const { return style_; }
  uint32_t Color() const { return color_; }

 private:
  IFontPhysicalLayer& font_;
  uint16_t size_;
  uint16_t style_;
  uint32_t color_;
};
