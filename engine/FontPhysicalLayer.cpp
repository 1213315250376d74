// The talk engine's glyph service over bitmap fonts and the sprite queue.
#include "engine/FontPhysicalLayer.h"

#include <cmath>

#include "engine/DrawPhysicalLayer.h"
#include "engine/encoding.h"
#include "kit/dx_graphics.h"

namespace {

// Size in the high 16 bits, style's low 15 bits below, so bit 15 (proportional) never changes the
// key: size 24 with style 0x8000 gives 0x180000, the same font as style 0.
uint32_t FontKey(uint16_t size, uint16_t style) { return uint32_t(size) << 16 | (style & 0x7FFF); }

// Multiplies each byte pair as (a + 1) * b / 256, so a layer byte of 255 leaves the byte unchanged
// (256 * 200 >> 8 = 200) and 0 clears it.
uint32_t ModulateColor(uint32_t layer, uint32_t color) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t a = layer >> shift & 0xFF, b = color >> shift & 0xFF;
    out |= ((a + 1) * b >> 8) << shift;
  }
  return out;
}

}  // namespace

// The list goes first: giving a sheet back touches its font, which must still be here.
FontPhysicalLayer::~FontPhysicalLayer() { sheetLoads_.Abandon(); }

bool FontPhysicalLayer::RegisterFont(const char16_t* path, uint16_t size) {
  const uint32_t key = FontKey(size, 0);
  if (fonts_.count(key)) return true;
  // The table through the synchronous read; the sheet loads switch asynchronous loading on themselves.
  if (DxGetAsyncLoad()) DxSetAsyncLoad(0);
  auto font = std::make_unique<Tarvo::CFontSprite2D>();
  const size_t requestsBefore = sheetLoads_.Size();
  const bool loaded = font->CreateSheetTableFromFile(path, u".tga", &sheetLoads_);
  DxSetAsyncLoad(0);
  // Set when any sheet request was queued, even if the table then failed to load.
  sheetsPending_ = sheetsPending_ || sheetLoads_.Size() != requestsBefore;
  if (!loaded) return false;
  fonts_.emplace(key, std::move(font));
  return true;
}

void FontPhysicalLayer::FinishSheetLoads() {
  if (!sheetsPending_) return;
  // Cleared before loading, so each batch of queued sheets is finished only once.
  sheetsPending_ = false;
  sheetLoads_.LoadAllNow();
}

// On a miss the previous font, size and style stay selected.
bool FontPhysicalLayer::SelectFont(uint16_t size, uint16_t style) {
  const auto it = fonts_.find(FontKey(size, style));
  if (it == fonts_.end()) return false;
  selected_ = it->second.get();
  size_ = size;
  style_ = style;
  return true;
}

bool FontPhysicalLayer::SetColor(uint32_t color) {
  color_ = color;
  return true;
}

void FontPhysicalLayer::DrawGlyph(const char* utf8, float x, float y, int layer, uint32_t color) {
  FinishSheetLoads();
  char16_t text[2] = {0, 0};
  if (!(utf8 && Utf8ToUtf16Unit(utf8, &text[0])) || !selected_) return;
  int width = 0, height = 0;
  if (selected_->GetCharSize(text, &width, &height) == 0) return;
  // A space is measured but never queued as a sprite.
  if (text[0] == u' ') return;
  float left = x;
  if (!(style_ & kProportionalStyle)) {
    float offset;
    if (text[0] == 0x3001 || text[0] == 0x3002) {
      int offsetX = 0;
      selected_->GetGlyphMetrics(text, &offsetX, nullptr, nullptr);
      offset = float(offsetX);
    } else {
      // Fixed layout centres the glyph in its cell: a full size for non-ASCII, half for ASCII;
      // size 24, width 10 gives cell 12, offset 1.
      const int cell = text[0] > 0x7F ? size_ : size_ / 2;
      offset = (cell - width) / 2.0f;
    }
    left = std::floor(x + offset);
    y = std::floor(y);
  }
  selected_->DrawChar(text, SpriteRect{left, y, float(width), float(height)}, TalkLayerPriority(layer),
                      ModulateColor(color_, color));
}

void FontPhysicalLayer::MeasureGlyph(const char* utf8, int* advance, int* height) {
  if (advance) *advance = size_;
  if (height) *height = size_;
  char16_t text[2] = {0, 0};
  if (!(utf8 && Utf8ToUtf16Unit(utf8, &text[0]))) return;
  int glyphAdvance = size_;
  if (selected_ && !selected_->GetGlyphMetrics(text, nullptr, &glyphAdvance, nullptr)) glyphAdvance = size_;
  int result;
  if (text[0] == u' ') {
    result = size_ / 2;
  } else if (style_ & kProportionalStyle) {
    result = glyphAdvance;
  } else {
    // The fixed cell widens to a larger glyph advance: size 24, advance 14 gives 14, not 12.
    result = text[0] > 0x7F ? size_ : size_ / 2;
    if (glyphAdvance > result) result = glyphAdvance;
  }
  if (advance) *advance = result;
  if (height) *height = size_;
}
