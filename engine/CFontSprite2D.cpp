// Text walks of Tarvo::CFontSprite2D. Control characters move the pen: 8 back one advance, 9 forward four,
// 10 and 13 to the next line, 32 half an advance. Characters missing from the font are skipped in place.
// The four walks share one loop and differ only in their steps; each measure steps differently from its
// draw in one or two cases, marked where the measure sets them.
#include "engine/CFontSprite2D.h"

namespace Tarvo {
namespace {

SpriteRect GlyphSource(const stGlyph& g) {
  return SpriteRect{float(g.X1), float(g.Y1), float(g.X2 - g.X1), float(g.Y2 - g.Y1)};
}

// How far the pen moves at each kind of step, in pixels.
struct WalkSteps {
  float back;        // 8
  float tab;         // 9
  int lineHeight;    // 10 and 13
  float space;       // 32
  float noImage;     // a glyph with sheet -1
  float narrow;      // fixed walks: a glyph with an image up to U+00FF (half of A unless half-width is off)
  float wide;        // fixed walks: a glyph with an image past U+00FF
};

// Fixed walks: A = size + spacing.
WalkSteps FixedSteps(int size, int spacing, bool halfWidth) {
  const int advance = size + spacing;
  const float half = advance * 0.5f;
  return WalkSteps{float(advance), float(4 * advance), size, half, float(size), halfWidth ? half : float(advance),
                   float(advance)};
}

// Proportional walks: the size stands for A, and glyphs take their own advance.
WalkSteps ProportionalSteps(int size) {
  return WalkSteps{float(size), float(4 * size), size, size * 0.5f, float(size / 2), 0, 0};
}

struct Pen {
  float x;
  int y;
};

// Walks `text` (null walks as empty) from (x, y) and returns where the pen ends. Each glyph with an image is
// handed to place(glyph, destination x, pen y): fixed walks place it at the pen plus its x offset,
// proportional walks at the pen plus one, ignoring the offset.
template <bool kProportional, typename Place>
Pen WalkText(const CBaseFontSheet& font, const char16_t* text, int x, int y, const WalkSteps& steps,
             Place&& place) {
  Pen pen{float(x), y};
  for (const char16_t* p = text ? text : u""; *p;) {
    const FirstChar ch = DecodeFirstChar(p);
    p += ch.units;
    switch (ch.codePoint) {
      case 8: pen.x -= steps.back; continue;
      case 9: pen.x += steps.tab; continue;
      case 10: case 13: pen.x = float(x); pen.y += steps.lineHeight; continue;
      case 32: pen.x += steps.space; continue;
      default: break;
    }
    const stGlyph* glyph = font.FindGlyph(ch.codePoint);
    if (!glyph) continue;
    if (glyph->SheetIndex == -1) {
      pen.x += steps.noImage;
    } else if constexpr (kProportional) {
      place(*glyph, int(pen.x) + 1, pen.y);
      pen.x += glyph->Advance + 1;
    } else {
      place(*glyph, int(pen.x) + glyph->OffsetX, pen.y);
      pen.x += ch.codePoint <= 0xFF ? steps.narrow : steps.wide;
    }
  }
  return pen;
}

// Queues one glyph's image with its top-left corner at (x, y).
inline void QueueGlyph(CBaseFontSheet& font, const stGlyph& glyph, int x, int y, uint16_t priority, uint32_t color) {
  const SpriteRect source = GlyphSource(glyph);
  DrawImageOfSet(font.SheetSet(glyph.SheetIndex), source, SpriteRect{float(x), float(y), source.w, source.h},
                 priority, color, 0);
}

void StoreEnd(const Pen& pen, int* x, int* y) {
  if (x) *x = int(pen.x);
  if (y) *y = pen.y;
}

}  // namespace

bool CFontSprite2D::Load(const char16_t* path, const char16_t* sheetExtension) {
  return CreateSheetTableFromFile(path, sheetExtension);
}

bool CFontSprite2D::LoadAsync(Resource::AsyncLoadResourceList& list, const char16_t* path,
                              const char16_t* sheetExtension) {
  return AsyncCreateSheetTableFromFile(list, path, sheetExtension);
}

void CFontSprite2D::DisableHalfWidth() { halfWidth_ = 0; }
void CFontSprite2D::SetSpacing(int pixels) { spacing_ = pixels; }

void CFontSprite2D::DrawString(const char16_t* text, int x, int y, uint16_t priority, uint32_t color) {
  WalkText<false>(*this, text, x, y, FixedSteps(size_, spacing_, halfWidth_),
                  [&](const stGlyph& g, int gx, int gy) { QueueGlyph(*this, g, gx, gy, priority, color); });
}

void CFontSprite2D::DrawStringProportional(const char16_t* text, int x, int y, uint16_t priority,
                                           uint32_t color) {
  WalkText<true>(*this, text, x, y, ProportionalSteps(size_),
                 [&](const stGlyph& g, int gx, int gy) { QueueGlyph(*this, g, gx, gy, priority, color); });
}

void CFontSprite2D::MeasureString(int* x, int* y, const char16_t* text, int startX, int startY) {
  WalkSteps steps = FixedSteps(size_, spacing_, halfWidth_);
  steps.lineHeight = size_ + spacing_;      // DrawString: size
  steps.noImage = float(size_ + spacing_);  // DrawString: size
  StoreEnd(WalkText<false>(*this, text, startX, startY, steps, [](const stGlyph&, int, int) {}), x, y);
}

void CFontSprite2D::MeasureStringProportional(int* x, int* y, const char16_t* text, int startX, int startY) {
  WalkSteps steps = ProportionalSteps(size_);
  steps.space = float(size_ / 2);  // integer division; DrawStringProportional: size * 0.5
  StoreEnd(WalkText<true>(*this, text, startX, startY, steps, [](const stGlyph&, int, int) {}), x, y);
}

int CFontSprite2D::DrawFirstChar(const char16_t* text, const SpriteRect& destination, uint16_t priority,
                                 uint32_t color, int angle, float center) {
  const FirstChar ch = DecodeFirstChar(text);
  const stGlyph* glyph = FindGlyph(ch.codePoint);
  if (!glyph) return 0;
  if (glyph->SheetIndex != -1) {
    DrawImageOfSetEx(SheetSet(glyph->SheetIndex), GlyphSource(*glyph), destination, priority, angle, center,
                     center, color, 0);
  }
  return ch.units;
}

int CFontSprite2D::DrawChar(const char16_t* text, const SpriteRect& destination, uint16_t priority,
                            uint32_t color) {
  return DrawFirstChar(text, destination, priority, color, 0, 0.5f);
}

int CFontSprite2D::DrawCharRotated(const char16_t* text, const SpriteRect& destination, uint16_t priority,
                                   uint32_t color, int angle) {
  return DrawFirstChar(text, destination, priority, color, angle, 0.0f);
}

int CFontSprite2D::GetCharSize(const char16_t* text, int* width, int* height) {
  if (width) *width = -1;
  if (height) *height = -1;
  const FirstChar ch = DecodeFirstChar(text);
  const stGlyph* glyph = FindGlyph(ch.codePoint);
  if (!glyph) return 0;
  if (glyph->SheetIndex != -1) {
    if (width) *width = glyph->X2 - glyph->X1;
    if (height) *height = glyph->Y2 - glyph->Y1;
  }
  return ch.units;
}

}  // namespace Tarvo
