// Character objects draw one glyph with the font state the markers before them in the frame set.
#include "advtalk/draw/TextDrawObject.h"

#include "engine/FontPhysicalLayer.h"

TextDrawObject::TextDrawObject(const CADVPoint& position, const char* bytes, std::size_t length)
    : bytes_(bytes ? std::string(bytes, length) : std::string()) {
  base_ = CADVRect(position.x, position.y, 0, 0);
}

void TextDrawObject::Draw(IDrawPhysicalLayer&, IFontPhysicalLayer& fontLayer, const CADVRect& rect, int priority,
                          uint32_t color, double) {
  fontLayer.DrawGlyph(bytes_.c_str(), rect.p.x, rect.p.y, priority, color);
}
