// Text walks of Tarvo::CFontSprite2D. Control characters move the pen: 8 back one advance, 9 forward four,
// 10 and 13 to the next line, 32 half an advance. Characters missing from the font are skipped in place.
#include "engine/CFontSprite2D.h"

namespace Tarvo {
namespace {

SpriteRect GlyphSource(const stGlyph& g) {
  return SpriteRect{float(g.X1), float(g.Y1), float(g.X2 - g.X1), float(g.Y2 - g.Y1)};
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
  if (!text) return;
  const int advance = spacing_ + size_;
  float penX = float(x);
  int penY = y;
  for (const char16_t* p = text; *p;) {
    const FirstChar ch = DecodeFirstChar(p);
    p += ch.units;
    switch (ch.codePoint) {
      case 8: penX -= advance; continue;
      case 9: penX += 4 * advance; continue;
      case 10: case 13: penX = float(x); penY += size_; continue;
      case 32: penX += advance * 0.5f; continue;
      default: break;
    }
    const stGlyph* glyph = FindGlyph(ch.codePoint);
    if (!glyph) continue;
    if (glyph->SheetIndex == -1) {
      penX += size_;
      continue;
    }
    const SpriteRect source = GlyphSource(*glyph);
    DrawImageOfSet(SheetSet(glyph->SheetIndex), source,
                   SpriteRect{float(int(penX) + glyph->OffsetX), float(penY), source.w, source.h}, priority,
                   color, 0);
    penX += (ch.codePoint <= 0xFF && halfWidth_) ? advance * 0.5f : float(advance);
  }
}

void CFontSprite2D::DrawStringProportional(const char16_t* text, int x, int y, uint16_t priority,
                                           uint32_t color) {
  if (!text) return;
  float penX = float(x);
  int penY = y;
  for (const char16_t* p = text; *p;) {
    const FirstChar ch = DecodeFirstChar(p);
    p += ch.units;
    switch (ch.codePoint) {
      case 8: penX -= size_; continue;
      case 9: penX += 4 * size_; continue;
      case 10: case 13: penX = float(x); penY += size_; continue;
      case 32: penX += size_ * 0.5f; continue;
      default: break;
    }
    const stGlyph* glyph = FindGlyph(ch.codePoint);
    if (!glyph) continue;
    if (glyph->SheetIndex == -1) {
      penX += size_ / 2;
      continue;
    }
    const SpriteRect source = GlyphSource(*glyph);
    DrawImageOfSet(SheetSet(glyph->SheetIndex), source,
                   SpriteRect{float(int(penX) + 1), float(penY), source.w, source.h}, priority, color, 0);
    penX += glyph->Advance + 1;
  }
}

void CFontSprite2D::MeasureString(int* x, int* y, const char16_t* text, int startX, int startY) {
  const int advance = spacing_ + size_;
  float penX = float(startX);
  int penY = startY;
  for (const char16_t* p = text ? text : u""; *p;) {
    const FirstChar ch = DecodeFirstChar(p);
    p += ch.units;
    switch (ch.codePoint) {
      case 8: penX -= advance; continue;
      case 9: penX += 4 * advance; continue;
      case 10: case 13: penX = float(startX); penY += size_ + spacing_; continue;
      case 32: penX += advance * 0.5f; continue;
      default: break;
    }
    const stGlyph* glyph = FindGlyph(ch.codePoint);
    if (!glyph) continue;
    if (glyph->SheetIndex == -1) {
      penX += advance;
    } else {
      penX += (ch.codePoint <= 0xFF && halfWidth_) ? advance * 0.5f : float(advance);
    }
  }
  if (x) *x = int(penX);
  if (y) *y = penY;
}

void CFontSprite2D::MeasureStringProportional(int* x, int* y, const char16_t* text, int startX, int startY) {
  float penX = float(startX);
  int penY = startY;
  for (const char16_t* p = text ? text : u""; *p;) {
    const FirstChar ch = DecodeFirstChar(p);
    p += ch.units;
    switch (ch.codePoint) {
      case 8: penX -= size_; continue;
      case 9: penX += 4 * size_; continue;
      case 10: case 13: penX = float(startX); penY += size_; continue;
      case 32: penX += size_ / 2; continue;
      default: break;
    }
    const stGlyph* glyph = FindGlyph(ch.codePoint);
    if (!glyph) continue;
    penX += glyph->SheetIndex == -1 ? size_ / 2 : glyph->Advance + 1;
  }
  if (x) *x = int(penX);
  if (y) *y = penY;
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
