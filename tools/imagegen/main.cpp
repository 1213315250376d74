// imagegen: draws the demo images as labelled, outlined rectangles at exactly the source rectangles the
// game draws from, so a wrong rectangle shows at once on screen. Reads content/images/images.txt and the
// sheets and cells of content/dot/dot.txt; labels are rendered with FreeType from IPA Gothic.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "kit/png_write.h"
#include "tools/dotgen/dot_description.h"

namespace {

struct Canvas {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  void Blend(int x, int y, uint32_t rgbaColor, int coverage = 255) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    const int a = int(rgbaColor & 0xFF) * coverage / 255;
    for (int c = 0; c < 3; ++c) p[c] = uint8_t((int((rgbaColor >> (24 - 8 * c)) & 0xFF) * a + p[c] * (255 - a)) / 255);
    p[3] = uint8_t(std::max<int>(p[3], a));
  }
};

class Labeler {
 public:
  explicit Labeler(const char* fontPath) {
    ok_ = FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, fontPath, 0, &face_) == 0;
  }
  ~Labeler() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  // Draws text from (x, y) down-right, at a size that fits a box of w x h, clipped to it.
  void Draw(Canvas& canvas, const std::string& text, int x, int y, int w, int h, uint32_t color) {
    if (!ok_ || text.empty() || h < 8) return;
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(std::min(h - 4, 18)));
    int penX = x + 3;
    const int baseline = y + 2 + static_cast<int>(face_->size->metrics.ascender >> 6);
    for (char16_t unit : dotgen::Utf8ToUtf16(text)) {
      if (FT_Load_Char(face_, unit, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot g = face_->glyph;
      for (unsigned row = 0; row < g->bitmap.rows; ++row)
        for (unsigned col = 0; col < g->bitmap.width; ++col) {
          const int px = penX + g->bitmap_left + int(col), py = baseline - g->bitmap_top + int(row);
          if (px < x + w - 1 && py < y + h - 1) canvas.Blend(px, py, color, g->bitmap.buffer[row * g->bitmap.pitch + col]);
        }
      penX += static_cast<int>(g->advance.x >> 6);
    }
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  bool ok_ = false;
};

void DrawRect(Canvas& canvas, Labeler& labeler, int x, int y, int w, int h, uint32_t fill, const std::string& label) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) canvas.Blend(xx, yy, fill);
  const uint32_t line = 0x101010FF;
  for (int xx = x; xx < x + w; ++xx) {
    canvas.Blend(xx, y, line);
    canvas.Blend(xx, y + h - 1, line);
  }
  for (int yy = y; yy < y + h; ++yy) {
    canvas.Blend(x, yy, line);
    canvas.Blend(x + w - 1, yy, line);
  }
  const bool darkFill = ((fill >> 24) & 0xFF) + ((fill >> 16) & 0xFF) + ((fill >> 8) & 0xFF) < 3 * 110;
  labeler.Draw(canvas, label, x, y, w, h, darkFill ? 0xF0F0F0FF : 0x101010FF);
}

// A soft round light: the fill's alpha at the centre, falling to 0 at the ellipse's edge. No outline, so
// the shape reads as the particle it stands for on the transparent black of an additive sheet.
void DrawGlow(Canvas& canvas, int x, int y, int w, int h, uint32_t fill) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) {
      const double dx = (xx + 0.5 - cx) / (w / 2.0), dy = (yy + 0.5 - cy) / (h / 2.0);
      const double falloff = 1.0 - std::sqrt(dx * dx + dy * dy);
      if (falloff > 0) canvas.Blend(xx, yy, fill, static_cast<int>(255 * falloff));
    }
}

struct Area {
  int x, y, w, h;
};

// Squares of `size` px from the area's corner, the corner square in `first`, no outlines.
void DrawChecker(Canvas& canvas, const Area& a, int size, uint32_t first, uint32_t second) {
  for (int yy = a.y; yy < a.y + a.h; ++yy)
    for (int xx = a.x; xx < a.x + a.w; ++xx)
      canvas.Blend(xx, yy, ((xx - a.x) / size + (yy - a.y) / size) % 2 == 0 ? first : second);
}

bool Save(const std::string& dataDir, const std::string& path, const Canvas& canvas) {
  const std::filesystem::path out = std::filesystem::path(dataDir) / path;
  std::filesystem::create_directories(out.parent_path());
  if (kit::WritePngFile(out.string(), canvas.width, canvas.height, canvas.rgba.data())) return true;
  std::cerr << "cannot write " << out << "\n";
  return false;
}

// The plain images of images.txt; the paths drawn are added to `drawn`.
bool DrawImages(const std::string& text, const std::string& dataDir, Labeler& labeler, std::set<std::string>& drawn) {
  std::istringstream lines(text);
  std::string line, path;
  std::unique_ptr<Canvas> canvas;
  auto flush = [&] { return !canvas || Save(dataDir, path, *canvas); };
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#') continue;
    if (word == "image") {
      if (!flush()) return false;
      int w = 0, h = 0;
      in >> path >> w >> h;
      if (w <= 0 || h <= 0) return false;
      drawn.insert(path);
      canvas = std::make_unique<Canvas>(w, h);
    } else if (word == "rect" && canvas) {
      int x, y, w, h;
      std::string fill, label;
      in >> x >> y >> w >> h >> fill;
      std::getline(in >> std::ws, label);
      DrawRect(*canvas, labeler, x, y, w, h, static_cast<uint32_t>(std::stoul(fill, nullptr, 16)), label);
    } else if (word == "checker" && canvas) {
      int x, y, w, h, size;
      std::string first, second;
      in >> x >> y >> w >> h >> size >> first >> second;
      if (size <= 0) return false;
      DrawChecker(*canvas, {x, y, w, h}, size, static_cast<uint32_t>(std::stoul(first, nullptr, 16)),
                  static_cast<uint32_t>(std::stoul(second, nullptr, 16)));
    } else if (word == "glow" && canvas) {
      int x, y, w, h;
      std::string fill;
      in >> x >> y >> w >> h >> fill;
      DrawGlow(*canvas, x, y, w, h, static_cast<uint32_t>(std::stoul(fill, nullptr, 16)));
    } else {
      std::cerr << "images description: bad line: " << line << "\n";
      return false;
    }
  }
  return flush();
}

// Every sheet of the dot description, each cell a rectangle labelled with its table and cell index, except
// the sheets images.txt draws itself (effect sheets, whose cells are shapes rather than labelled boxes).
bool DrawSheets(const std::array<dotgen::Table, dotgen::kTableCount>& tables, const std::string& dataDir,
                Labeler& labeler, const std::set<std::string>& drawn) {
  for (int t = 0; t < dotgen::kTableCount; ++t) {
    for (size_t s = 0; s < tables[t].sheets.size(); ++s) {
      const dotgen::Sheet& sheet = tables[t].sheets[s];
      if (drawn.count(sheet.path)) continue;
      Canvas canvas(sheet.width, sheet.height);
      for (size_t c = 0; c < tables[t].cells.size(); ++c) {
        const auto& v = tables[t].cells[c].values;
        if (v[8] != s) continue;
        const uint32_t fill = 0x60000000u | (uint32_t(40 + 50 * (t % 4)) << 16) | (uint32_t(90 + 13 * (c % 10)) << 8) | 0xC0u;
        DrawRect(canvas, labeler, int(v[0]), int(v[1]), int(v[2]), int(v[3]), fill | 0xFF,
                 std::to_string(t) + ":" + std::to_string(c));
      }
      if (!Save(dataDir, sheet.path, canvas)) return false;
    }
  }
  return true;
}

std::string ReadText(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: imagegen <images.txt> <dot.txt> <font.ttf> <data dir>\n";
    return 2;
  }
  std::array<dotgen::Table, dotgen::kTableCount> tables;
  std::string error;
  if (!dotgen::ReadDescription(ReadText(argv[2]), tables, error)) {
    std::cerr << argv[2] << ": " << error << "\n";
    return 1;
  }
  Labeler labeler(argv[3]);
  std::set<std::string> drawn;
  return DrawImages(ReadText(argv[1]), argv[4], labeler, drawn) && DrawSheets(tables, argv[4], labeler, drawn) ? 0
                                                                                                                : 1;
}
