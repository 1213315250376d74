// Hover texts on their boxes: each line measured with the proportional walk the text is drawn with, the box
// stretched round them from its corners (nine slices), then moved back onto the screen where it would leave it.
#include "stageworld/hover_text.h"

#include <algorithm>
#include <string>

#include "engine/draw_queue.h"
#include "engine/font.h"
#include "engine/image_slots.h"

namespace {

constexpr int kHoverFont = 1;
// The box picture: its rounding and rim lie within the corners, its edges and middle are flat.
constexpr SpriteRect kBoxSource{1280, 1100, 64, 64};
constexpr float kBoxCorner = 16;
// Pixels between the text and the box's edge.
constexpr int kMarginX = 16, kMarginY = 10;
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
// The walk starts a new line at either of these (Tarvo::CFontSprite2D).
bool IsBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

// Where the pen ends after the line [begin, end) walked from x 0: the right edge of its last glyph.
int LineWidth(Tarvo::CFontSprite2D& font, const char16_t* begin, const char16_t* end) {
  const std::u16string line(begin, end);  // the walk reads up to a terminator
  int x = 0;
  font.MeasureStringProportional(&x, nullptr, line.c_str(), 0, 0);
  return x;
}

struct TextSize {
  int width = 0;
  int lines = 0;  // up to the last line with anything in it
};

TextSize MeasureLines(Tarvo::CFontSprite2D& font, const char16_t* text) {
  TextSize size;
  int line = 0;
  for (const char16_t* p = text; *p;) {
    const char16_t* end = p;
    while (*end && !IsBreak(*end)) ++end;
    if (end > p) {
      size.width = std::max(size.width, LineWidth(font, p, end));
      size.lines = line + 1;
    }
    if (!*end) break;
    p = end + 1;
    ++line;
  }
  return size;
}

// How far a span [start, start + length) must move to lie within [0, limit]: back by its overflow past the
// limit, then forward when it starts before 0 (a span longer than the screen keeps its start on it).
float IntoScreen(float start, float length, float limit) {
  float shift = std::min(0.0f, limit - (start + length));
  if (start + shift < 0) shift = -start;
  return shift;
}

// The box picture stretched to `box` from its corners: the corners keep their size, the edges stretch along
// themselves and the middle both ways.
void DrawBox(const SpriteRect& box, uint16_t priority) {
  const SpriteRect& s = kBoxSource;
  const float c = kBoxCorner;
  const float sx[3] = {s.x, s.x + c, s.x + s.w - c}, sw[3] = {c, s.w - 2 * c, c};
  const float sy[3] = {s.y, s.y + c, s.y + s.h - c}, sh[3] = {c, s.h - 2 * c, c};
  const float dx[3] = {box.x, box.x + c, box.x + box.w - c}, dw[3] = {c, box.w - 2 * c, c};
  const float dy[3] = {box.y, box.y + c, box.y + box.h - c}, dh[3] = {c, box.h - 2 * c, c};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      DrawImage(kMainSet, {sx[column], sy[row], sw[column], sh[row]}, {dx[column], dy[row], dw[column], dh[row]},
                priority, 0xFFFFFFFFu);
}

}  // namespace

void DrawHoverText(const char16_t* text, int x, int y, uint16_t priority) {
  auto& font = g_Fonts[kHoverFont];
  if (!font || !text) return;
  const TextSize size = MeasureLines(*font, text);
  if (size.lines == 0) return;
  SpriteRect box{float(x - kMarginX), float(y - kMarginY), float(size.width + 2 * kMarginX),
                 float(size.lines * font->GetFontSize() + 2 * kMarginY)};
  box.w = std::max(box.w, 2 * kBoxCorner);
  box.h = std::max(box.h, 2 * kBoxCorner);
  const float dx = IntoScreen(box.x, box.w, kScreenWidth), dy = IntoScreen(box.y, box.h, kScreenHeight);
  box.x += dx;
  box.y += dy;
  DrawBox(box, priority == UINT16_MAX ? priority : uint16_t(priority + 1));
  font->DrawStringProportional(text, x + int(dx), y + int(dy), priority, kHoverTextColor);
}
