// Plain shapes and text: fills, gradients, lights, stars, clouds, panels and the onigiri every screen shares.
#include <algorithm>
#include <cmath>

#include "tools/imagegen/painters.h"

namespace imagegen {

using namespace palette;

namespace {

// fill <rect> <colour>
void PaintFill(Canvas& c, const Command& k) {
  cairo_rectangle(c.cr(), k.x, k.y, k.w, k.h);
  SetColor(c.cr(), k.Color(0, kInk));
  cairo_fill(c.cr());
}

// gradient <rect> <top colour> <bottom colour>
void PaintGradient(Canvas& c, const Command& k) {
  cairo_rectangle(c.cr(), k.x, k.y, k.w, k.h);
  VerticalGradient(c.cr(), k.y, k.y + k.h, k.Color(0, kWhite), k.Color(1, kInk));
  cairo_fill(c.cr());
}

// checker <rect> <square size> <corner colour> <other colour>: squares from the corner, no outlines.
void PaintChecker(Canvas& c, const Command& k) {
  const double size = std::max(1.0, k.Num(0, 40));
  const Rgba first = k.Color(1, kWhite), second = k.Color(2, kInk);
  cairo_set_antialias(c.cr(), CAIRO_ANTIALIAS_NONE);
  for (double y = k.y; y < k.y + k.h; y += size)
    for (double x = k.x; x < k.x + k.w; x += size) {
      const int parity = (int((x - k.x) / size) + int((y - k.y) / size)) % 2;
      cairo_rectangle(c.cr(), x, y, std::min(size, k.x + k.w - x), std::min(size, k.y + k.h - y));
      SetColor(c.cr(), parity == 0 ? first : second);
      cairo_fill(c.cr());
    }
}

// glow <rect> <colour>: a soft round light filling the box.
void PaintGlow(Canvas& c, const Command& k) { SoftGlow(c.cr(), k.cx(), k.cy(), k.w / 2, k.h / 2, k.Color(0, kWhite)); }

// ring <rect> <colour> [thickness as a fraction of the radius]: a soft-edged ring.
void PaintRing(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba color = k.Color(0, kWhite);
  const double t = k.Num(1, 0.18);
  cairo_save(cr);
  cairo_translate(cr, k.cx(), k.cy());
  cairo_scale(cr, k.w / 2, k.h / 2);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, 0);
  cairo_pattern_add_color_stop_rgba(p, std::max(0.0, 0.92 - 2 * t), color.r, color.g, color.b, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.92 - t, color.r, color.g, color.b, color.a);
  cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// sparkle <rect> <colour>: a four-point twinkle over a soft light.
void PaintSparkle(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba color = k.Color(0, kWhite);
  SoftGlow(cr, k.cx(), k.cy(), k.w * 0.3, k.h * 0.3, color.WithAlpha(color.a * 0.6));
  cairo_save(cr);
  cairo_translate(cr, k.cx(), k.cy());
  cairo_scale(cr, k.w / 2, k.h / 2);
  StarPath(cr, 0, 0, 1, 0.16, 4, 0);
  SetColor(cr, color);
  cairo_fill(cr);
  cairo_restore(cr);
  SoftGlow(cr, k.cx(), k.cy(), k.w * 0.12, k.h * 0.12, kWhite);
}

// star <rect> <colour>: a five-point star with an ink outline.
void PaintStar(Canvas& c, const Command& k) {
  const double r = k.side() / 2 - std::max(1.0, k.side() / 24);
  StarPath(c.cr(), k.cx(), k.cy() + r * 0.06, r, r * 0.45, 5, 0);
  FillShadedAndStroke(c.cr(), k.y, k.y + k.h, k.Color(0, kYellow), kInk, std::max(1.0, k.side() / 24));
}

// text <rect> <size> <fill> <outline or -> "<text>" [left|center|right] [bold]
void PaintText(Canvas& c, const Command& k) {
  TextStyle style;
  style.size = k.Num(0, 24);
  style.fill = k.Color(1, kInk);
  style.outline = k.Word(2) == "-" ? Rgba{0, 0, 0, 0} : k.Color(2, Rgba{0, 0, 0, 0});
  style.outlineWidth = std::max(1.5, style.size / 16);
  const std::string align = k.Word(4, "center");
  style.align = align == "left" ? Align::kLeft : align == "right" ? Align::kRight : Align::kCenter;
  style.bold = k.Word(5) == "bold";
  DrawText(c, k.Word(3), k.x, k.y, k.w, k.h, style);
}

// panel <rect> <fill> [edge colour] [corner radius]: a rounded card, lighter at the top, with an ink rim and
// an inner line in the edge colour.
void PaintPanel(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba fill = k.Color(0, kPaper), edge = k.Color(1, kWood);
  const double radius = k.Num(2, std::min(28.0, k.side() / 5));
  const double line = std::max(2.0, std::min(4.0, k.side() / 40));
  RoundedRect(cr, k.x + line / 2, k.y + line / 2, k.w - line, k.h - line, radius);
  FillShadedAndStroke(cr, k.y, k.y + k.h, fill, kInk.WithAlpha(fill.a), line);
  const double inset = line * 2.5;
  RoundedRect(cr, k.x + inset, k.y + inset, k.w - 2 * inset, k.h - 2 * inset, std::max(0.0, radius - inset));
  SetColor(cr, edge.WithAlpha(edge.a * 0.8));
  cairo_set_line_width(cr, line * 0.75);
  cairo_stroke(cr);
}

// disc <rect> <fill>: a shaded ellipse with an ink outline.
void PaintDisc(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double line = std::max(1.5, k.side() / 22);
  cairo_save(cr);
  cairo_translate(cr, k.cx(), k.cy());
  cairo_scale(cr, (k.w - line) / 2, (k.h - line) / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  FillShadedAndStroke(cr, k.y, k.y + k.h, k.Color(0, kBrass), kInk, line);
}

// confetti <rect> <colour> [turn in degrees]: a twisted paper strip.
void PaintConfetti(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, k.cx(), k.cy());
  cairo_rotate(cr, k.Num(1, 20) * M_PI / 180);
  const double s = k.side();
  cairo_move_to(cr, -s * 0.38, -s * 0.12);
  cairo_curve_to(cr, -s * 0.1, -s * 0.32, s * 0.1, s * 0.05, s * 0.38, -s * 0.14);
  cairo_line_to(cr, s * 0.38, s * 0.12);
  cairo_curve_to(cr, s * 0.1, s * 0.3, -s * 0.1, -s * 0.05, -s * 0.38, s * 0.14);
  cairo_close_path(cr);
  cairo_restore(cr);
  FillAndStroke(cr, k.Color(0, kRed), kInk.WithAlpha(0.6), std::max(1.0, s / 30));
}

// cloud <rect> <colour> [seed]
void PaintCloud(Canvas& c, const Command& k) { Cloud(c.cr(), k.x, k.y, k.w, k.h, k.Color(0, kWhite), int(k.Num(1, 1))); }

// cloudbank <rect> <colour> <seed>: the box filled with rows of puffs, each row over the one behind it with
// a soft rim along its top, white above and a little blue-grey below: a bank of clouds that hides the box.
void PaintCloudBank(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba color = k.Color(0, kWhite);
  const Rgba rim = Rgba{color.r * 0.78, color.g * 0.84, color.b * 0.94, color.a};
  const int seed = int(k.Num(1, 1));
  const double step = 200, rowStep = step * 0.42;
  int n = 0, row = 0;
  for (double y = k.y + 30; y < k.y + k.h + rowStep; y += rowStep, ++row) {
    for (double x = k.x - 100 + (row % 2) * step * 0.45; x < k.x + k.w + 140; x += step * 0.75) {
      const double jitter = std::sin(++n * 2.17 + seed * 1.3) * 0.5 + 0.5;
      const double r = step * (0.34 + 0.18 * jitter);
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + 40 * jitter, y + 16 * std::cos(n * 1.3 + seed), r, 0, 2 * M_PI);
    }
    cairo_rectangle(cr, k.x - 10, y, k.w + 20, k.y + k.h - y + 10);
    SetColor(cr, rim);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    VerticalGradient(cr, y - step * 0.5, y + step * 0.6, color, Rgba{color.r * 0.9, color.g * 0.93, color.b * 0.98, color.a});
    cairo_fill(cr);
  }
}

// The outline of a soft cloud inside (x, y, w, h): a flat-bottomed body under a row of puffs, the middle ones
// the tallest, each puff grown by `grow`. Every circle keeps `grow` inside the box.
void SoftCloudPath(cairo_t* cr, double x, double y, double w, double h, int seed, double grow) {
  const int puffs = std::max(3, int(std::lround(w / (h * 0.75))));
  for (int i = 0; i < puffs; ++i) {
    const double t = (i + 0.5) / puffs, jitter = std::sin((i + 1) * 2.7 + seed * 1.9) * 0.5 + 0.5;
    const double cx = x + w * (0.08 + 0.84 * t);
    double r = h * (0.24 + 0.22 * std::sin(t * M_PI)) * (0.85 + 0.3 * jitter);
    r = std::min({r, cx - x, x + w - cx, h * 0.5});
    const double cy = std::max(y + r, y + h * (0.58 + 0.06 * jitter) - r * 0.55);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r + grow, 0, 2 * M_PI);
  }
  const double bodyTop = y + h * 0.5;
  RoundedRect(cr, x + w * 0.04 - grow, bodyTop - grow, w * 0.92 + 2 * grow, y + h - bodyTop + 2 * grow,
              (y + h - bodyTop) * 0.5 + grow);
}

// softcloud <rect> <colour> [seed]: a cloud whose edge fades out over its last few pixels, all of it inside
// the box (the box's corners stay clear), so a cloud picture fading out thins as a shape, never as a box.
void PaintSoftCloud(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba color = k.Color(0, kWhite);
  const int seed = int(k.Num(1, 1));
  const double fade = std::min(24.0, std::max(4.0, k.side() * 0.08));
  const double x = k.x + fade, y = k.y + fade, w = k.w - 2 * fade, h = k.h - 2 * fade;
  // The fading rim: the outline grown in steps, each step a fainter union of its own.
  for (int step = 4; step >= 1; --step) {
    cairo_push_group(cr);
    SoftCloudPath(cr, x, y, w, h, seed, fade * step / 4.0);
    SetColor(cr, color);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, color.a * 0.18);
  }
  cairo_push_group(cr);
  SoftCloudPath(cr, x, y, w, h, seed, 0);
  cairo_clip_preserve(cr);
  VerticalGradient(cr, y, y + h, color, Rgba{color.r * 0.86, color.g * 0.9, color.b * 0.97, 1});
  cairo_fill(cr);
  // Light on the upper puffs.
  SoftGlow(cr, x + w * 0.42, y + h * 0.3, w * 0.3, h * 0.22, kWhite.WithAlpha(0.5));
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, color.a);
}

// onigiri <rect>
void PaintOnigiri(Canvas& c, const Command& k) { Onigiri(c.cr(), k.cx(), k.cy(), k.side()); }

}  // namespace

void Cloud(cairo_t* cr, double x, double y, double w, double h, const Rgba& color, int seed) {
  // Puffs along an arch: bigger in the middle, the base flattened.
  const int puffs = 7;
  cairo_save(cr);
  cairo_push_group(cr);
  for (int i = 0; i < puffs; ++i) {
    const double t = (i + 0.5) / puffs;
    const double wobble = std::sin((i + 1) * 2.3 + seed * 1.7) * 0.08;
    const double r = h * (0.26 + 0.2 * std::sin(t * M_PI) + wobble);
    const double px = x + w * (0.12 + 0.76 * t), py = y + h * 0.62 - r * 0.55;
    cairo_new_sub_path(cr);
    cairo_arc(cr, px, py, r, 0, 2 * M_PI);
    cairo_close_path(cr);
  }
  RoundedRect(cr, x + w * 0.06, y + h * 0.45, w * 0.88, h * 0.42, h * 0.2);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  VerticalGradient(cr, y, y + h, color, color.Shade(-0.12));
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_restore(cr);
}

void Onigiri(cairo_t* cr, double cx, double cy, double size) {
  const double s = size * 0.84, line = std::max(1.5, size / 28);
  // A rounded triangle of rice.
  const double top = cy - s * 0.44, bottom = cy + s * 0.40, half = s * 0.48;
  cairo_move_to(cr, cx, top);
  cairo_curve_to(cr, cx + half * 0.45, top, cx + half * 1.05, bottom - s * 0.22, cx + half, bottom - s * 0.06);
  cairo_curve_to(cr, cx + half * 0.95, bottom + s * 0.02, cx + half * 0.7, bottom, cx, bottom);
  cairo_curve_to(cr, cx - half * 0.7, bottom, cx - half * 0.95, bottom + s * 0.02, cx - half, bottom - s * 0.06);
  cairo_curve_to(cr, cx - half * 1.05, bottom - s * 0.22, cx - half * 0.45, top, cx, top);
  cairo_close_path(cr);
  VerticalGradient(cr, top, bottom, palette::kWhite, Hex(0xEDE8DCFF));
  cairo_fill_preserve(cr);
  SetColor(cr, palette::kInk);
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);
  // The nori band across the bottom.
  const double bandTop = cy + s * 0.02;
  RoundedRect(cr, cx - s * 0.22, bandTop, s * 0.44, bottom - bandTop - line * 0.2, s * 0.05);
  VerticalGradient(cr, bandTop, bottom, Hex(0x35503AFF), Hex(0x1B2A20FF));
  cairo_fill_preserve(cr);
  SetColor(cr, palette::kInk);
  cairo_set_line_width(cr, line * 0.8);
  cairo_stroke(cr);
  // A few grains of light on the rice.
  SetColor(cr, Hex(0xFFFFFFFF));
  for (int i = 0; i < 3; ++i) {
    cairo_save(cr);
    cairo_translate(cr, cx - s * (0.14 - 0.12 * i), cy - s * (0.18 - 0.05 * (i % 2)));
    cairo_rotate(cr, 0.5 * i - 0.4);
    cairo_scale(cr, s * 0.045, s * 0.02);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
  }
}

void AddShapePainters(PainterTable& table) {
  table["fill"] = PaintFill;
  table["gradient"] = PaintGradient;
  table["checker"] = PaintChecker;
  table["glow"] = PaintGlow;
  table["ring"] = PaintRing;
  table["sparkle"] = PaintSparkle;
  table["star"] = PaintStar;
  table["text"] = PaintText;
  table["panel"] = PaintPanel;
  table["disc"] = PaintDisc;
  table["confetti"] = PaintConfetti;
  table["cloud"] = PaintCloud;
  table["cloudbank"] = PaintCloudBank;
  table["softcloud"] = PaintSoftCloud;
  table["onigiri"] = PaintOnigiri;
}

}  // namespace imagegen
