// Measure and Layout of the four markup node kinds: characters placed on wrapped lines, readings centred
// over their base, icons in cells of their source size, and tags applying the tag handler's font changes.
#include "advtalk/markup/message_layout.h"

#include <cmath>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/draw/stMessageWindowSetting.h"
#include "advtalk/markup/IMessageStructure.h"
#include "engine/encoding.h"

namespace {

// Only IsSentenceEndCharacter reads this table, and EndsSentenceRun uses that test to add
// SentenceEndSpace once after a run of these characters.
constexpr char16_t kSentenceEndCharacters[] = {0x3002, 0xFF1F, 0xFF01, 0x266A, 0x2026};
// Every entry of the sentence-end table is here too, after one more in front, so every
// sentence-end character is also a pause character; PauseCharacters exposes this exact order.
constexpr char16_t kPauseCharacters[] = {0x3001, 0x3002, 0xFF1F, 0xFF01, 0x266A, 0x2026};

template <size_t N>
bool Contains(const char16_t (&table)[N], char16_t unit) {
  for (char16_t c : table)
    if (c == unit) return true;
  return false;
}

// The proportional bit of an enclosing tag survives a run's own style; only the low 12 bits are the run's.
uint16_t RunStyle(IFontPhysicalLayer& font, uint16_t style) {
  // For example, with the font at style 0x8003 and a run style of 0x0005, the run gets 0x8005.
  return uint16_t((font.GetFontStyle() & 0xF000) | (style & 0x0FFF));
}

// A null wrap never wraps, and the test is strict: with wrap at x 100 and width 400, a glyph
// ending at 500 stays on the line, while one ending at 500.5 moves on.
bool PastWrap(const CADVRect* wrap, float x) { return wrap && x > wrap->p.x + wrap->Sx; }

void EmitMarker(const MessageObjectCallback* callback, int32_t size, uint16_t style, uint32_t color) {
  if (callback) (*callback)(eMessageType::FontChange, nullptr, 0, MakeTextCHANGESPIRITObject(size, style, color));
}

// A run of sentence-end characters gets the extra space once, after its last character.
bool EndsSentenceRun(const char* bytes, int length, const char* end) {
  // A character that does not decode gives 0, which neither table holds, so it never ends a run.
  if (!IsSentenceEndCharacter(DecodeCharacter(bytes, size_t(length)))) return false;
  const char* next = bytes + length;
  const int nextLength = Utf8SequenceLength(next, size_t(end - next));
  // If nothing valid follows within this run, the character is treated as the run's last, so the
  // space lands at the end of the node even when the next node starts with another sentence-end
  // character.
  if (nextLength == 0) return true;
  char16_t unit = 0;
  if (!Utf8ToUtf16Unit(next, &unit, size_t(nextLength))) return true;
  return !IsSentenceEndCharacter(unit);
}

}  // namespace

bool IsSentenceEndCharacter(char16_t unit) { return Contains(kSentenceEndCharacters, unit); }
bool IsPauseCharacter(char16_t unit) { return Contains(kPauseCharacters, unit); }
std::u16string_view PauseCharacters() { return {kPauseCharacters, std::size(kPauseCharacters)}; }

char16_t DecodeCharacter(const char* bytes, size_t length) {
  char16_t unit = 0;
  return Utf8ToUtf16Unit(bytes, &unit, length) ? unit : 0;
}

// The pointer is dereferenced unchecked, so callers must pass a list that has a font layer.
IFontPhysicalLayer& MessageFontLayer(ADVDrawList& drawList) { return *drawList.GetFontLayer(); }

int MessageLineHeight(const stMessageWindowSetting& setting) {
  // With the game's values (gap 10, ruby 12, font 24), this is 46.
  return setting.LineGap + setting.RubySize + setting.FontSize;
}

// Selects the run's font: the settings' main or ruby size, with the enclosing style bits 12-15 kept.
void TextMessageStructure::SelectRunFont(const stMessageWindowSetting& setting, IFontPhysicalLayer& font) const {
  // Only Ruby nodes take the ruby size and style; every other type uses the main ones.
  if (type_ == eMessageType::Ruby) font.SelectFont(uint16_t(setting.RubySize), RunStyle(font, setting.RubyStyle));
  else font.SelectFont(uint16_t(setting.FontSize), RunStyle(font, setting.FontStyle));
}

int TextMessageStructure::Spacing(const stMessageWindowSetting& setting) const {
  return type_ == eMessageType::Ruby ? setting.RubySpacing : setting.TextSpacing;
}

void TextMessageStructure::Measure(const stMessageWindowSetting& setting, ADVDrawList& drawList,
                                   const CADVPoint& lineStart, const CADVPoint& cursor, float lineAdvance,
                                   CADVRect& out) {
  IFontPhysicalLayer& font = MessageFontLayer(drawList);
  // The guard puts back the size, style and colour selected below when Measure returns.
  FontStateGuard guard(font);
  SelectRunFont(setting, font);
  const char* p = text_.c_str();
  const char* end = p + text_.size();
  int lineFeeds = 0;
  const char* lastLine = p;
  // Only the text after the last line feed decides the width; each feed moves the rect down one
  // line advance.
  for (const char* q = p; q < end; ++q) {
    if (*q != '\n') continue;
    ++lineFeeds;
    lastLine = q + 1;
  }
  const int spacing = Spacing(setting);
  int width = 0;
  bool any = false;
  // A NUL or invalid lead byte stops the width there, just as it stops Layout.
  for (const char* q = lastLine; q < end;) {
    const int length = Utf8SequenceLength(q, size_t(end - q));
    if (length == 0) break;
    int advance = 0;
    font.MeasureGlyph(q, &advance, nullptr);
    width += advance + spacing;
    any = true;
    q += length;
  }
  // The spacing follows every glyph but the last: three glyphs 20 wide with spacing 2 give 66 - 2
  // = 64.
  if (any) width -= spacing;
  // Measure adds no SentenceEndSpace and does no wrapping; the height is the size of the run font
  // just selected.
  out = CADVRect(lineFeeds > 0 ? lineStart.x : cursor.x, cursor.y + float(lineFeeds) * lineAdvance, float(width),
                 float(font.GetFontSize()));
}

void TextMessageStructure::Layout(const stMessageWindowSetting& setting, ADVDrawList& drawList,
                                  const CADVPoint& lineStart, const CADVPoint& cursor, float lineAdvance,
                                  const MessageObjectCallback* callback, const CADVRect* wrap, CADVPoint& out) {
  IFontPhysicalLayer& font = MessageFontLayer(drawList);
  FontStateGuard guard(font);
  SelectRunFont(setting, font);
  const int spacing = Spacing(setting);
  float x = cursor.x, y = cursor.y;
  // Runs are std::strings, so a cut-short sequence at the end stops at the terminator.
  const char* end = text_.c_str() + text_.size();
  for (const char* p = text_.c_str(); p < end;) {
    const int length = Utf8SequenceLength(p, size_t(end - p));
    if (length == 0) break;  // a NUL or an invalid lead byte ends the run
    // A line feed emits no object; it only moves the position to the start of the next line.
    if (length == 1 && *p == '\n') {
      x = lineStart.x;
      y += lineAdvance;
    } else {
      int w = 0;
      font.MeasureGlyph(p, &w, nullptr);
      // The extra space goes into w, so both the wrap test and the advance include it.
      if (EndsSentenceRun(p, length, end)) w += setting.SentenceEndSpace;
      if (PastWrap(wrap, x + float(w))) {
        x = lineStart.x;
        y += lineAdvance;
      }
      // The object is placed after the wrap decision, so a glyph that wrapped is drawn at the
      // start of the new line.
      if (callback) (*callback)(type_, p, size_t(length), MakeTextDrawObject(CADVPoint(x, y), p, size_t(length)));
      // Unlike Measure, the spacing follows the last glyph too: x 0, w 20 and spacing 2 leave the
      // next node at 22.
      x += float(w + spacing);
    }
    p += length;
  }
  out = CADVPoint(x, y);
}

void IconMessageStructure::Measure(const stMessageWindowSetting&, ADVDrawList&, const CADVPoint&,
                                   const CADVPoint& cursor, float, CADVRect& out) {
  // An icon measures as the source_ size it currently holds, at the cursor.
  out = CADVRect(cursor.x, cursor.y, source_.Sx, source_.Sy);
}

// The wrap test uses the size resolved at the previous layout (0 on the first), so an icon at the end of a
// line stays on it and the character after it moves on.
void IconMessageStructure::Layout(const stMessageWindowSetting& setting, ADVDrawList& drawList,
                                  const CADVPoint& lineStart, const CADVPoint& cursor, float lineAdvance,
                                  const MessageObjectCallback* callback, const CADVRect* wrap, CADVPoint& out) {
  CADVRect size;
  Measure(setting, drawList, lineStart, cursor, lineAdvance, size);
  CADVPoint place = cursor;
  if (PastWrap(wrap, cursor.x + size.Sx)) place = CADVPoint(lineStart.x, cursor.y + lineAdvance);
  // The handler writes source_ and color_, and the draw object and the advance below use what it
  // wrote.
  stImageSet* image = setting.IconHandler(name_.c_str(), source_, color_);  // empty: std::bad_function_call
  if (callback) (*callback)(eMessageType::Icon, nullptr, 0, MakeImageDrawObject(place, image, source_, color_, false));
  // Width 30.7 at x 100 with TextSpacing 0 leaves the cursor at 130.
  out = CADVPoint(place.x + std::trunc(source_.Sx) + float(setting.TextSpacing), place.y);
}

void RubiMessageStructure::Measure(const stMessageWindowSetting& setting, ADVDrawList& drawList,
                                   const CADVPoint& lineStart, const CADVPoint& cursor, float lineAdvance,
                                   CADVRect& out) {
  // Without a base, the rect is empty and sits at the cursor.
  if (base_) base_->Measure(setting, drawList, lineStart, cursor, lineAdvance, out);
  else out = CADVRect(cursor.x, cursor.y, 0, 0);
}

void RubiMessageStructure::Layout(const stMessageWindowSetting& setting, ADVDrawList& drawList,
                                  const CADVPoint& lineStart, const CADVPoint& cursor, float lineAdvance,
                                  const MessageObjectCallback* callback, const CADVRect* wrap, CADVPoint& out) {
  // Without a base, the cursor stays where it is and nothing is emitted.
  out = cursor;
  if (!base_) return;
  IFontPhysicalLayer& font = MessageFontLayer(drawList);
  FontStateGuard guard(font);
  font.SelectFont(uint16_t(setting.FontSize), RunStyle(font, setting.FontStyle));
  CADVRect baseRect;
  base_->Measure(setting, drawList, lineStart, cursor, lineAdvance, baseRect);
  CADVPoint place = cursor;
  // The base is measured and moved as one unit, and it is laid out with no wrap below, so it never
  // breaks between its characters.
  if (PastWrap(wrap, cursor.x + baseRect.Sx)) place = CADVPoint(lineStart.x, cursor.y + lineAdvance);
  base_->Layout(setting, drawList, lineStart, place, lineAdvance, callback, nullptr, out);
  // The enclosing style's bits 12-15 are taken from the state saved on entry and combined with the
  // low bits of RubyStyle.
  const uint16_t readingStyle = uint16_t((guard.Style() & 0xF000) | (setting.RubyStyle & 0x0FFF));
  // The marker comes before the reading's characters, so whoever consumes the objects draws them
  // at the ruby size and colour.
  EmitMarker(callback, setting.RubySize, readingStyle, setting.RubyColor);
  font.SelectFont(uint16_t(setting.RubySize), readingStyle);
  // Line feeds inside the reading step down by the ruby size, not the message line height.
  const float readingAdvance = float(setting.RubySize);
  CADVRect readingRect;
  readingText_->Measure(setting, drawList, place, place, readingAdvance, readingRect);
  // The reading is centred over the base and raised one ruby size above it: base 48 and reading 25
  // give an offset of trunc(11.5) = 11, and base 48 with reading 61 gives trunc(-6.5) = -6.
  const CADVPoint readingPlace(place.x + std::trunc((baseRect.Sx - readingRect.Sx) * 0.5f),
                               place.y - float(setting.RubySize));
  CADVPoint discarded;
  // The reading's end point is thrown away, so the next node continues from where the base ends.
  readingText_->Layout(setting, drawList, readingPlace, readingPlace, readingAdvance, callback, nullptr, discarded);
  guard.Restore();
  // This marker tells the consumer the outer state again, after the reading's marker.
  EmitMarker(callback, guard.Size(), guard.Style(), font.GetColor());
}

// A tag measures as its last child, each child measured from where the previous one ends.
void TextOptionMessageStructure::Measure(const stMessageWindowSetting& setting, ADVDrawList& drawList,
                                         const CADVPoint& lineStart, const CADVPoint& cursor, float lineAdvance,
                                         CADVRect& out) {
  // With no children, out stays the default rect rather than a rect at the cursor.
  out = CADVRect();
  CADVPoint from = cursor;
  for (const std::shared_ptr<IMessageStructure>& child : children_) {
    child->Measure(setting, drawList, lineStart, from, lineAdvance, out);
    // A child at x 100 that is 64.6 wide puts the next child at x 164, on the same line.
    from = CADVPoint(out.p.x + std::trunc(out.Sx), out.p.y);
  }
}

void TextOptionMessageStructure::Layout(const stMessageWindowSetting& setting, ADVDrawList& drawList,
                                        const CADVPoint& lineStart, const CADVPoint& cursor, float lineAdvance,
                                        const MessageObjectCallback* callback, const CADVRect* wrap,
                                        CADVPoint& out) {
  IFontPhysicalLayer& font = MessageFontLayer(drawList);
  FontStateGuard guard(font);
  // The results are cleared so that a previous Layout's results cannot carry over, because the
  // handler sets only what it changes.
  style_.reset();
  color_.reset();
  size_.reset();
  if (setting.TagHandler)
    setting.TagHandler(name_.c_str(), argument_.c_str(), guard.Style(), guard.Color(), guard.Size(), style_, color_,
                       size_);
  // Anything the handler left unset falls back to the state saved on entry.
  const uint32_t size = size_.value_or(guard.Size());
  const uint16_t style = style_.value_or(guard.Style());
  const uint32_t color = color_.value_or(guard.Color());
  EmitMarker(callback, int32_t(size), style, color);
  // Children that pick their own run font keep bits 12-15 of this style: after "tume" sets 0x8000,
  // their runs keep the top bit.
  font.SelectFont(uint16_t(size), style);
  font.SetColor(color);
  out = cursor;
  for (const std::shared_ptr<IMessageStructure>& child : children_)
    child->Layout(setting, drawList, lineStart, CADVPoint(out), lineAdvance, callback, wrap, out);
  guard.Restore();
  // Restoring comes before the marker, so the marker reports the state that following text will
  // use.
  EmitMarker(callback, guard.Size(), guard.Style(), guard.Color());
}
