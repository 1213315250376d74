// fontgen: rasterises the characters of one or more UTF-8 character lists from a TrueType font into an
// "LFW" glyph table and its sheets ("<table name>_NN.tga"), white glyphs with coverage as alpha.
//   fontgen <font.ttf> <pixel size> <table.lfw> <chars.txt>...
// Printable ASCII is always included. Each glyph's sheet rectangle is as wide as its ink and as tall as the
// line (size), with the ink placed on a shared baseline, so drawing a rectangle at the pen's y lines up.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "kit/file_write.h"
#include "tools/fontgen/lfw_writer.h"

namespace {

constexpr int kSheetSize = 512;
constexpr int kMaxSheets = 32;
constexpr int kPad = 1;

// Decodes UTF-8 text into code points; malformed bytes are skipped.
void CollectCodePoints(const std::string& text, std::set<uint32_t>& out) {
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t b = uint8_t(text[i]);
    // The lead byte sets the length: 1 for ASCII, 2 for 110xxxxx, 3 for 1110xxxx, 4 for 11110xxx;
    // continuation bytes and other bytes give 0 and are skipped one at a time.
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text skips only its lead byte.
    if (n == 0 || i + n > text.size()) { ++i; continue; }
    uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      const uint8_t c = uint8_t(text[i + k]);
      ok = ok && (c & 0xC0) == 0x80;
      // Six payload bits are added per byte; for example, C3 A9 gives 0x03, then 0x03 << 6 | 0x29
      // = 0xE9.
      cp = cp << 6 | (c & 0x3F);
    }
    // On a bad continuation only the lead byte is consumed, so the next byte is examined again as
    // a possible lead.
    i += ok ? n : 1;
    // Control characters, the byte-order mark and surrogate halves are not collected.
    if (ok && cp >= 0x20 && cp != 0xFEFF && !(cp >= 0xD800 && cp <= 0xDFFF)) out.insert(cp);
  }
}

struct Sheet {
  // A 512 x 512 RGBA sheet, all zero, so transparent until glyphs are copied in.
  std::vector<uint8_t> rgba = std::vector<uint8_t>(size_t(kSheetSize) * kSheetSize * 4, 0);
};

// Shelf packing: glyph cells share the line height, so one shelf per row of cells.
struct Packer {
  std::vector<Sheet> sheets;
  // x starts at the right edge so the first Place wraps to a new shelf and, with no sheets yet,
  // opens sheet 0.
  int x = kSheetSize, y = 0, rowHeight = 0;

  bool Place(int w, int h, int& sheet, int& px, int& py) {
    // Starts a new shelf when the glyph plus padding would pass the right edge.
    if (x + w + kPad > kSheetSize) { x = kPad; y += rowHeight + kPad; rowHeight = 0; }
    // Opens a new sheet when there is none or the shelf would pass the bottom; a 33rd sheet is
    // refused.
    if (sheets.empty() || y + h + kPad > kSheetSize) {
      if (int(sheets.size()) == kMaxSheets) return false;
      sheets.emplace_back();
      x = kPad; y = kPad; rowHeight = 0;
    }
    sheet = int(sheets.size()) - 1;
    px = x; py = y;
    x += w + kPad;
    // Every cell is size tall, so shelves advance by size + 1.
    rowHeight = std::max(rowHeight, h);
    return true;
  }
};

// Offsets and advances are stored as signed bytes; out-of-range values are clamped, so 200 becomes
// 127.
int8_t ClampI8(int v) { return int8_t(std::clamp(v, -128, 127)); }

std::string SheetPath(const std::string& table, int index) {
  // The extension is dropped only when the last dot comes after the last slash: "out/font.lfw"
  // gives "out/font_00.tga", while "out.d/font" gives "out.d/font_00.tga".
  const size_t dot = table.find_last_of('.');
  const size_t slash = table.find_last_of('/');
  const std::string stem = (dot == std::string::npos || (slash != std::string::npos && dot < slash))
                               ? table : table.substr(0, dot);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "_%02d.tga", index);
  return stem + suffix;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: fontgen <font.ttf> <pixel size> <table.lfw> <chars.txt>...\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  // The range also keeps the size within the header's single byte.
  if (size < 4 || size > 120) {
    std::fprintf(stderr, "fontgen: pixel size %s out of range 4..120\n", argv[2]);
    return 2;
  }
  const std::string tablePath = argv[3];
  std::set<uint32_t> codePoints;
  // Printable ASCII, 0x20 to 0x7E, is collected before any list is read.
  for (uint32_t c = 0x20; c < 0x7F; ++c) codePoints.insert(c);
  for (int i = 4; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) { std::fprintf(stderr, "fontgen: cannot read %s\n", argv[i]); return 1; }
    CollectCodePoints(std::string(std::istreambuf_iterator<char>(in), {}), codePoints);
  }

  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face)) {
    std::fprintf(stderr, "fontgen: cannot open font %s\n", argv[1]);
    return 1;
  }
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
  // FreeType's descender is negative, so it is negated to a positive distance.
  const double ascender = face->ascender, descender = -double(face->descender);
  // The baseline row is the ascender's share of the line; for example, ascender 800 and descender
  // 200 at size 20 give row 16.
  const int baseline = int(std::lround(size * ascender / (ascender + descender)));

  Packer packer;
  std::vector<fontgen::GlyphRecord> glyphs;
  int missing = 0;
  for (uint32_t cp : codePoints) {
    // A character the font does not map, or cannot render, is counted as missing and gets no
    // record.
    if (FT_Get_Char_Index(face, cp) == 0 || FT_Load_Char(face, cp, FT_LOAD_RENDER)) { ++missing; continue; }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // The advance is in 26.6 fixed point; adding 32 before the shift rounds it to whole pixels.
    const int advance = int((slot->advance.x + 32) >> 6);
    const int w = int(bm.width);
    fontgen::GlyphRecord g;
    g.codePoint = cp;
    g.xOffset = ClampI8(slot->bitmap_left);
    // With ink, the stored value is the ink width (w = 9 gives 9); a blank glyph such as a space
    // with advance 5 stores 4.
    g.advance = ClampI8((w > 0 ? w + 1 : advance) - 1);
    // Only 8-bit grey bitmaps are copied; any other glyph keeps a record but gets no sheet
    // rectangle here.
    if (w > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      int sheet, px, py;
      if (!packer.Place(w, size, sheet, px, py)) {
        std::fprintf(stderr, "fontgen: more glyphs than %d sheets hold\n", kMaxSheets);
        return 1;
      }
      uint8_t* pixels = packer.sheets[sheet].rgba.data();
      for (int row = 0; row < int(bm.rows); ++row) {
        // Bitmap rows are placed against the shared baseline; rows falling above or below the cell
        // are cut off.
        const int cy = baseline - slot->bitmap_top + row;
        if (cy < 0 || cy >= size) continue;
        for (int col = 0; col < w; ++col) {
          uint8_t* p = pixels + (size_t(py + cy) * kSheetSize + px + col) * 4;
          p[0] = p[1] = p[2] = 255;
          p[3] = bm.buffer[row * bm.pitch + col];
        }
      }
      g.sheet = int8_t(sheet);
      // The rectangle is as wide as the ink and as tall as the whole line.
      g.x1 = int16_t(px); g.y1 = int16_t(py); g.x2 = int16_t(px + w); g.y2 = int16_t(py + size);
    }
    glyphs.push_back(g);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  fontgen::LfwHeader header{uint8_t(size), uint8_t(packer.sheets.size()), kSheetSize, kSheetSize};
  // All sheets are written before the table; if one fails, the table is not written.
  for (size_t i = 0; i < packer.sheets.size(); ++i) {
    if (!kit::WriteFileWhole(SheetPath(tablePath, int(i)),
                                 fontgen::BuildTga(kSheetSize, kSheetSize, packer.sheets[i].rgba))) {
      std::fprintf(stderr, "fontgen: cannot write sheet %zu of %s\n", i, tablePath.c_str());
      return 1;
    }
  }
  if (!kit::WriteFileWhole(tablePath, fontgen::BuildLfwTable(header, glyphs))) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", tablePath.c_str());
    return 1;
  }
  // Missing characters are only reported, and the run still exits with 0.
  if (missing) std::fprintf(stderr, "fontgen: %d characters are not in the font\n", missing);
  return 0;
}
