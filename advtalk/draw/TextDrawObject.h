// TextDrawObject: one UTF-8 character drawn through the font physical layer at the current position.
#pragma once

#include <cstddef>
#include <string>

#include "advtalk/draw/IDrawObject.h"

class TextDrawObject : public IDrawObject {
 public:
  // Copies `length` bytes of the character; null bytes make an empty character, which draws nothing.
  TextDrawObject(const CADVPoint& position, const char* bytes, std::size_t length);

  // Angle and size are not used.
  void Draw(IDrawPhysicalLayer& drawLayer, IFontPhysicalLayer& fontLayer, const CADVRect& rect, int priority,
            uint32_t color, double angle) override;
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};
