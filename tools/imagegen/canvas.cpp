// The cairo surface, palette and shape and text helpers of imagegen; see canvas.h.
#include "tools/imagegen/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "kit/png_write.h"

namespace imagegen {

Rgba Rgba::Shade(double t) const {
  const double target = t > 0 ? 1.0 : 0.0, k = std::fabs(t);
  return {r + (target - r) * k, g + (target - g) * k, b + (target - b) * k, a};
}

// The top byte becomes red, down to the lowest byte as alpha; each is divided by 255 into 0..1.
Rgba Hex(uint32_t v) {
  return {((v >> 24) & 0xFF) / 255.0, ((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

bool ParseColor(const std::string& text, Rgba& out) {
  if (text.size() != 6 && text.size() != 8) return false;
  // Rejecting anything but hex digits first means std::stoul never sees a sign, prefix or blank.
  // Eight digits always fit in 32 bits.
  if (text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  uint32_t v = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
  // Six digits mean opaque: "FF0000" becomes 0xFF0000FF.
  if (text.size() == 6) v = (v << 8) | 0xFF;
  out = Hex(v);
  return true;
}

Canvas::Canvas(int width, int height, cairo_font_face_t* font)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)),
      font_(font) {
  // Round joins and caps hold for every later stroke on this context unless a painter changes
  // them.
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  if (font_) {
    cairo_set_font_face(cr_, font_);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // With hinting off for outlines and metrics, glyph shapes and advances are not snapped to the
    // pixel grid.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
  }
}

// The context is destroyed before the surface it draws on.
Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

bool Canvas::SavePng(const std::string& path) const {
  // Flushing puts pending drawing into the pixel data before it is read directly.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    // Rows are stride bytes apart, which can exceed width * 4. Each ARGB32 pixel is read as a
    // native 32-bit word with alpha in the top byte.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width_; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      uint8_t* out = &rgba[(static_cast<size_t>(y) * width_ + x) * 4];
      // cairo keeps colours multiplied by alpha; PNG wants them straight. Rounded, so the result is exact.
      for (int c = 0; c < 3; ++c) {
        // c = 0, 1, 2 picks red, green and blue at shifts 16, 8 and 0.
        const uint32_t premultiplied = (p >> (16 - 8 * c)) & 0xFF;
        // For example, a = 128 with premultiplied 64 gives (64 * 255 + 64) / 128 = 128. Alpha 0
        // yields 0, and the min caps any channel above its alpha at 255.
        out[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (premultiplied * 255 + a / 2) / a));
      }
      out[3] = static_cast<uint8_t>(a);
    }
  }
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  return kit::WritePngFile(path, width_, height_, rgba.data());
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // The radius is clamped to half the smaller side and to zero. For example, w = 40, h = 20 and
  // radius 18 use r = 10, giving a pill instead of overlapping arcs.
  const double r = std::max(0.0, std::min({radius, w / 2, h / 2}));
  cairo_new_sub_path(cr);
  // Quarter arcs run clockwise from the top-right corner; close_path joins the last corner back to
  // the first.
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // The unit circle is added under a translated and scaled matrix. The path keeps its elliptical
  // shape after cairo_restore, which puts back only the transform.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void SetColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void FillAndStroke(cairo_t* cr, const Rgba& fill, const Rgba& line, double lineWidth) {
  SetColor(cr, fill);
  // A lineWidth of zero or less just fills, consuming the path; otherwise fill_preserve keeps the
  // path for the stroke.
  if (lineWidth <= 0) {
    cairo_fill(cr);
    return;
  }
  cairo_fill_preserve(cr);
  SetColor(cr, line);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

void VerticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern once it is set as source, so dropping ours
  // here is enough.
  cairo_pattern_destroy(p);
}

void FillShadedAndStroke(cairo_t* cr, double top, double bottom, const Rgba& fill, const Rgba& line,
                         double lineWidth) {
  // The top is the fill lightened 35% toward white and the bottom is darkened 8% toward black,
  // spread over top..bottom in user space.
  VerticalGradient(cr, top, bottom, fill.Shade(0.35), fill.Shade(-0.08));
  if (lineWidth <= 0) {
    cairo_fill(cr);
    return;
  }
  cairo_fill_preserve(cr);
  SetColor(cr, line);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

void SoftGlow(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgba& c) {
  // Non-positive radii return early, since scaling by zero would leave a singular matrix.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  // In the scaled space radius 1 is the ellipse edge. The gradient is full alpha at the centre,
  // 55% of it at 0.45 of the way out, and transparent at the edge.
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
  cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, c.a * 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void CogPath(cairo_t* cr, double cx, double cy, double outer, double inner, int teeth, double hole) {
  cairo_new_sub_path(cr);
  // Each tooth owns one angle step; teeth must be at least 1. With 8 teeth, step = pi/4. The
  // flanks run from 0.30 to 0.17 of a step either side of the tooth centre. The valley arc from
  // 0.30 to 0.70 ends exactly where the next tooth's rising flank starts.
  const double step = 2 * M_PI / teeth;
  for (int i = 0; i < teeth; ++i) {
    const double a = i * step;
    // Each tooth: rise, top, fall, valley, with slanted flanks.
    const double pts[4][2] = {{a - step * 0.30, inner}, {a - step * 0.17, outer}, {a + step * 0.17, outer},
                              {a + step * 0.30, inner}};
    for (const auto& p : pts) {
      const double x = cx + std::cos(p[0]) * p[1], y = cy + std::sin(p[0]) * p[1];
      // Only the first point of the first tooth starts the sub-path; every later point and each
      // arc continues it.
      if (i == 0 && &p == &pts[0]) cairo_move_to(cr, x, y);
      else cairo_line_to(cr, x, y);
    }
    cairo_arc(cr, cx, cy, inner, a + step * 0.30, a + step * 0.70);
  }
  cairo_close_path(cr);
  if (hole > 0) {
    cairo_new_sub_path(cr);
    // The hole is traced in the opposite direction, so under the default winding fill rule it
    // stays unfilled.
    cairo_arc_negative(cr, cx, cy, hole, 2 * M_PI, 0);
    cairo_close_path(cr);
  }
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Vertices alternate outer and inner at half-point steps, starting straight up. For example,
    // points = 5 puts a tip every 72 degrees with an inner corner between; turn rotates the whole
    // star.
    const double a = turn - M_PI / 2 + i * M_PI / points;
    const double r = i % 2 == 0 ? outer : inner;
    if (i == 0) cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    else cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  cairo_close_path(cr);
}

// Measuring inside save/restore leaves the canvas's font size untouched. x_advance is the pen
// advance, not the ink extent.
double TextWidth(const Canvas& canvas, const std::string& utf8, double size) {
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  cairo_restore(cr);
  return e.x_advance;
}

double DrawText(const Canvas& canvas, const std::string& utf8, double x, double y, double w, double h,
                TextStyle style) {
  // Empty text, or a canvas without a font, draws nothing and returns 0.
  if (utf8.empty() || !canvas.font()) return 0;
  cairo_t* cr = canvas.cr();
  const double margin = style.outline.a > 0 ? style.outlineWidth : 0;
  double size = std::min(style.size, h);
  while (size > 6 && TextWidth(canvas, utf8, size) + 2 * margin > w) size -= 1;
  cairo_save(cr);
  cairo_set_font_size(cr, size);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  const double width = TextWidth(canvas, utf8, size);
  double left = x + margin;
  // Centred text ignores the margin; left and right alignment keep the outline inside the box.
  if (style.align == Align::kCenter) left = x + (w - width) / 2;
  if (style.align == Align::kRight) left = x + w - width - margin;
  // The em box (ascent + descent) centred in the box.
  const double baseline = y + (h - (fe.ascent + fe.descent)) / 2 + fe.ascent;
  cairo_move_to(cr, left, baseline);
  cairo_text_path(cr, utf8.c_str());
  // The outline is stroked at twice its width before the fill, so the fill covers the inner half
  // and outlineWidth shows outside the glyph.
  if (style.outline.a > 0 && style.outlineWidth > 0) {
    SetColor(cr, style.outline);
    cairo_set_line_width(cr, style.outlineWidth * 2);
    cairo_stroke_preserve(cr);
  }
  SetColor(cr, style.fill);
  if (style.bold) {
    // Bold adds a fill-coloured stroke of size / 18, at least 1 pixel wide.
    cairo_set_line_width(cr, std::max(1.0, size / 18));
    cairo_stroke_preserve(cr);
  }
  cairo_fill(cr);
  // Restoring also puts back the font size, source and line width changed above.
  cairo_restore(cr);
  return size;
}

}  // namespace imagegen
