// TextCHANGESPIRITObject: a marker among laid-out characters that sets the font layer's colour, size and
// style for the characters drawn after it in the same frame. It draws nothing itself.
#pragma once

#include "advtalk/draw/IDrawObject.h"

class TextCHANGESPIRITObject : public IDrawObject {
 public:
  TextCHANGESPIRITObject(int32_t size, uint16_t style, uint32_t color);

  // Sets the colour, then selects the font; this happens whatever the marker's own alpha is.
  void Draw(IDrawPhysicalLayer& drawLayer, IFontPhysicalLayer& fontLayer, const CADVRect& rect, int priority,
            uint32_t color, double angle) override;

 private:
  int32_t size_;
  uint16_t style_;
  uint32_t color_;
};
