// Byte layouts of the "LFW" table and the TGA sheets.
#include "tools/fontgen/lfw_writer.h"

#include <cstdio>

namespace fontgen {
namespace {

// Little-endian, low byte first: 0x1234 is written as 0x34 then 0x12.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

// A 14-byte header (4 magic bytes, size, sheet count, two 16-bit sheet dimensions, a 32-bit glyph
// count) is followed by one 16-byte record per glyph in vector order, which is why 14 + 16 * n is
// reserved.
std::vector<uint8_t> BuildLfwTable(const LfwHeader& header, const std::vector<GlyphRecord>& glyphs) {
  std::vector<uint8_t> out;
  out.reserve(14 + 16 * glyphs.size());
  out.insert(out.end(), {'L', 'F', 'W', 0});
  out.push_back(header.size);
  out.push_back(header.sheetCount);
  PutU16(out, header.sheetWidth);
  PutU16(out, header.sheetHeight);
  PutU32(out, uint32_t(glyphs.size()));
  for (const GlyphRecord& g : glyphs) {
    PutU32(out, g.codePoint);
    // Signed fields become bytes as two's complement, so a sheet of -1 is written as 0xFF.
    out.push_back(uint8_t(g.sheet));
    out.push_back(uint8_t(g.xOffset));
    out.push_back(uint8_t(g.advance));
    out.push_back(uint8_t(g.extra));
    PutU16(out, uint16_t(g.x1));
    PutU16(out, uint16_t(g.y1));
    PutU16(out, uint16_t(g.x2));
    PutU16(out, uint16_t(g.y2));
  }
  return out;
}

std::vector<uint8_t> BuildTga(int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> out(18, 0);
  out[2] = 2;  // uncompressed true colour
  out[12] = uint8_t(width & 0xFF);
  out[13] = uint8_t(width >> 8);
  out[14] = uint8_t(height & 0xFF);
  out[15] = uint8_t(height >> 8);
  out[16] = 32;
  out[17] = 0x28;  // 8 alpha bits, rows stored top-down
  out.reserve(18 + size_t(width) * height * 4);
  // Swaps each pixel from RGBA to the BGRA order TGA stores. Only whole four-byte groups are
  // copied, so trailing bytes are dropped.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    out.push_back(rgba[i + 2]);
    out.push_back(rgba[i + 1]);
    out.push_back(rgba[i]);
    out.push_back(rgba[i + 3]);
  }
  return out;
}

}  // namespace fontgen
