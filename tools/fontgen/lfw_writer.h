// Writers for the files fontgen produces: the "LFW" glyph table and 32-bit TGA sheet images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

// One glyph record as the table stores it (16 bytes, little-endian).
struct GlyphRecord {
  uint32_t codePoint = 0;
  int8_t sheet = -1;      // -1: the glyph only advances
  int8_t xOffset = 0;     // added to the pen in fixed-advance drawing
  int8_t advance = 0;     // proportional advance minus one
  int8_t extra = 0;
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // rectangle on the sheet, right and bottom exclusive
};

struct LfwHeader {
  uint8_t size = 0;        // line height and fixed advance in pixels
  uint8_t sheetCount = 0;  // at most 32
  uint16_t sheetWidth = 0;
  uint16_t sheetHeight = 0;
};

std::vector<uint8_t> BuildLfwTable(const LfwHeader& header, const std::vector<GlyphRecord>& glyphs);

// rgba: width x height x 4 bytes, rows top-down. Written uncompressed, 32-bit, top-left origin.
std::vector<uint8_t> BuildTga(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace fontgen
