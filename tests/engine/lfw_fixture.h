// Builds small "LFW" tables in memory for the font tests, and a font whose sheets hold stand-in handles so
// that its glyphs reach the sprite queue without any image loaded.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/CFontSprite2D.h"

struct FixtureGlyph {
  uint32_t codePoint;
  int8_t sheet;
  int8_t offsetX;
  int8_t advance;
  int16_t x1, y1, x2, y2;
};

inline void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// glyphCount < 0 writes the real number of records.
inline std::vector<uint8_t> MakeLfwTable(uint8_t size, uint8_t sheets, const std::vector<FixtureGlyph>& glyphs,
                                         int64_t glyphCount = -1, uint32_t magic = 0x0057464C) {
  std::vector<uint8_t> out;
  PutLe(out, magic, 4);
  out.push_back(size);
  out.push_back(sheets);
  PutLe(out, 512, 2);
  PutLe(out, 512, 2);
  PutLe(out, glyphCount < 0 ? uint32_t(glyphs.size()) : uint32_t(glyphCount), 4);
  for (const FixtureGlyph& g : glyphs) {
    PutLe(out, g.codePoint, 4);
    out.push_back(uint8_t(g.sheet));
    out.push_back(uint8_t(g.offsetX));
    out.push_back(uint8_t(g.advance));
    out.push_back(0x5A);
    PutLe(out, uint16_t(g.x1), 2);
    PutLe(out, uint16_t(g.y1), 2);
    PutLe(out, uint16_t(g.x2), 2);
    PutLe(out, uint16_t(g.y2), 2);
  }
  return out;
}

class FixtureFont : public Tarvo::CFontSprite2D {
 public:
  // Parses the table without loading sheets, then gives every sheet a stand-in handle (never drawn).
  bool LoadTable(const std::vector<uint8_t>& table) {
    if (!CreateSheetTableFromMemory(u"fixture.lfw", table.data(), table.size(), nullptr)) return false;
    for (int i = 0; i < SheetCount(); ++i) sheets_[i].Handles = {910000 + i};
    return true;
  }
};
