// The drawing surface of imagegen: one cairo ARGB image per picture, the shared palette, and the small
// shape and text helpers every painter builds on. Text goes through cairo from the one font file given on
// the command line, so two builds draw the same pixels.
#pragma once

#include <cairo.h>

#include <string>

namespace imagegen {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
  Rgba WithAlpha(double alpha) const { return {r, g, b, alpha}; }
  // Towards white (t > 0) or black (t < 0) by |t| of the way.
  Rgba Shade(double t) const;
};

// 0xRRGGBB or 0xRRGGBBAA as written in the description.
Rgba Hex(uint32_t rrggbbaa);
bool ParseColor(const std::string& text, Rgba& out);

// The palette: one ink for outlines, warm paper and wood for panels, and the piece colours.
namespace palette {
inline const Rgba kInk = Hex(0x2E2433FF);
inline const Rgba kPaper = Hex(0xF7F0E1FF);
inline const Rgba kPaperDark = Hex(0xE2D4B8FF);
inline const Rgba kWood = Hex(0xA8713FFF);
inline const Rgba kWoodDark = Hex(0x6E4526FF);
inline const Rgba kBrass = Hex(0xDDB04AFF);
inline const Rgba kSteel = Hex(0x9AA6B2FF);
inline const Rgba kNavy = Hex(0x27304AFF);
inline const Rgba kRed = Hex(0xD9544AFF);
inline const Rgba kBlue = Hex(0x4C82D6FF);
inline const Rgba kGreen = Hex(0x5AAE5CFF);
inline const Rgba kYellow = Hex(0xF3C94EFF);
inline const Rgba kPurple = Hex(0x9A6CC8FF);
inline const Rgba kTeal = Hex(0x3BA7A0FF);
inline const Rgba kWhite = Hex(0xFFFFFFFF);
inline const Rgba kSkin = Hex(0xFBE0CBFF);
}  // namespace palette

class Canvas {
 public:
  Canvas(int width, int height, cairo_font_face_t* font);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }
  cairo_font_face_t* font() const { return font_; }
  // Straight (not premultiplied) RGBA, as PNG stores it.
  bool SavePng(const std::string& path) const;

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  cairo_font_face_t* font_;
};

// Shapes: each builds a path (and leaves it for the caller) unless it says it fills.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// An ellipse around (cx, cy) with radii rx and ry, as a new sub-path.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void SetColor(cairo_t* cr, const Rgba& c);
// Fills the current path, then outlines it (width 0: no outline). The path is consumed.
void FillAndStroke(cairo_t* cr, const Rgba& fill, const Rgba& line, double lineWidth);
// The same with a top-to-bottom gradient from light to the fill.
void FillShadedAndStroke(cairo_t* cr, double top, double bottom, const Rgba& fill, const Rgba& line,
                         double lineWidth);
void VerticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
// A soft light: the colour at the centre of the ellipse, fading to nothing at its edge.
void SoftGlow(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgba& c);
// A cog: `teeth` teeth between the two radii, a hole of `hole` radius; the path only.
void CogPath(cairo_t* cr, double cx, double cy, double outer, double inner, int teeth, double hole);
// A five-point star path.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn);

enum class Align { kLeft, kCenter, kRight };
struct TextStyle {
  double size = 24;
  Rgba fill = palette::kInk;
  Rgba outline = Rgba{0, 0, 0, 0};  // alpha 0: none
  double outlineWidth = 0;
  Align align = Align::kCenter;
  bool bold = false;  // thickened with a stroke of the fill colour
};
// Width of the text at a size, in pixels.
double TextWidth(const Canvas& canvas, const std::string& utf8, double size);
// Draws one line of text in the box, vertically centred, shrunk until it fits the box's width (less the
// outline). Returns the size used.
double DrawText(const Canvas& canvas, const std::string& utf8, double x, double y, double w, double h,
                TextStyle style);

}  // namespace imagegen
