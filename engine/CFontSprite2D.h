// Tarvo::CFontSprite2D: drawing and measuring text with a bitmap font through the sprite queue, with a
// fixed advance (the font size plus spacing, half of it up to U+00FF) or each glyph's own advance.
#pragma once

#include <cstdint>

#include "engine/CBaseFontSheet.h"
#include "engine/draw_queue.h"

namespace Tarvo {

class CFontSprite2D : public CBaseFontSheet {
 public:
  virtual bool Load(const char16_t* path, const char16_t* sheetExtension);
  virtual bool LoadAsync(Resource::AsyncLoadResourceList& list, const char16_t* path,
                         const char16_t* sheetExtension);
  virtual void DisableHalfWidth();
  virtual void SetSpacing(int pixels);
  virtual void DrawString(const char16_t* text, int x, int y, uint16_t priority, uint32_t color);
  virtual void DrawStringProportional(const char16_t* text, int x, int y, uint16_t priority, uint32_t color);
  // Both return the UTF-16 units of the first character (0 when it is not in the font).
  virtual int DrawChar(const char16_t* text, const SpriteRect& destination, uint16_t priority, uint32_t color);
  virtual int DrawCharRotated(const char16_t* text, const SpriteRect& destination, uint16_t priority,
                              uint32_t color, int angle);
  // End position of the matching draw's walk (x truncated to an integer).
  virtual void MeasureString(int* x, int* y, const char16_t* text, int startX, int startY);
  virtual void MeasureStringProportional(int* x, int* y, const char16_t* text, int startX, int startY);
  // Width and height of the first character's image (-1 when it has none); returns the units used.
  virtual int GetCharSize(const char16_t* text, int* width, int* height);

 private:
  int DrawFirstChar(const char16_t* text, const SpriteRect& destination, uint16_t priority, uint32_t color,
                    int angle, float center);

  uint8_t halfWidth_ = 1;
  int spacing_ = 0;
};

}  // namespace Tarvo
