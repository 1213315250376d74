// Font-change markers.
#include "advtalk/draw/TextCHANGESPIRITObject.h"

#include "engine/FontPhysicalLayer.h"

TextCHANGESPIRITObject::TextCHANGESPIRITObject(int32_t size, uint16_t style, uint32_t color)
    : size_(size), style_(style), color_(color) {}

// Ignores the draw layer, rectangle, priority, tint and angle; only the font layer's state
// changes.
void TextCHANGESPIRITObject::Draw(IDrawPhysicalLayer&, IFontPhysicalLayer& fontLayer, const CADVRect&, int,
                                  uint32_t, double) {
  fontLayer.SetColor(color_);
  // The 32-bit size is narrowed to the 16 bits SelectFont takes.
  fontLayer.SelectFont(uint16_t(size_), style_);
}
