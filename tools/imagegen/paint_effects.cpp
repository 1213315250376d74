// The small pictures effects cut from their sheets: lights, rings, sparks, puffs, leaves, petals, bubbles,
// shards, arrows and words. Each fills its cell and fades at the edge, so it reads at any size the effect
// stretches it to.
#include <cmath>

#include "tools/imagegen/painters.h"

namespace imagegen {

using namespace palette;

namespace {

// Two glows share the cell centre: a coloured one reaching the cell's half-width and half-height,
// then a white core one fifth as wide and tall drawn over it.
void Flash(cairo_t* cr, const Command& k, const Rgba& color) {
  SoftGlow(cr, k.cx(), k.cy(), k.w / 2, k.h / 2, color);
  SoftGlow(cr, k.cx(), k.cy(), k.w / 5, k.h / 5, kWhite);
}

// Each ray is a thin triangle. Its base corners sit at 0.2 of the radius, 0.12 rad either side of
// the ray's angle, and its tip reaches 0.98 of the radius. With count 12 the rays are π/6 apart.
// All triangles build one path, so they are filled in a single pass.
void Rays(cairo_t* cr, const Command& k, const Rgba& color, int count) {
  const double r = k.side() / 2;
  for (int i = 0; i < count; ++i) {
    const double a = i * 2 * M_PI / count;
    cairo_move_to(cr, k.cx() + std::cos(a - 0.12) * r * 0.2, k.cy() + std::sin(a - 0.12) * r * 0.2);
    cairo_line_to(cr, k.cx() + std::cos(a) * r * 0.98, k.cy() + std::sin(a) * r * 0.98);
    cairo_line_to(cr, k.cx() + std::cos(a + 0.12) * r * 0.2, k.cy() + std::sin(a + 0.12) * r * 0.2);
    cairo_close_path(cr);
  }
  SetColor(cr, color);
  cairo_fill(cr);
  SoftGlow(cr, k.cx(), k.cy(), r * 0.5, r * 0.5, kWhite);
}

// The saved state keeps the translate and rotate (-0.6 rad) local to this leaf. Outline and midrib
// widths never drop below 1; with s = 40 the outline is 4 and the midrib about 3.3.
void Leaf(cairo_t* cr, const Command& k, const Rgba& color) {
  const double s = k.side() / 2;
  cairo_save(cr);
  cairo_translate(cr, k.cx(), k.cy());
  cairo_rotate(cr, -0.6);
  cairo_move_to(cr, -s * 0.85, 0);
  cairo_curve_to(cr, -s * 0.3, -s * 0.6, s * 0.4, -s * 0.5, s * 0.85, 0);
  cairo_curve_to(cr, s * 0.4, s * 0.5, -s * 0.3, s * 0.6, -s * 0.85, 0);
  cairo_close_path(cr);
  FillAndStroke(cr, color, color.Shade(-0.5), std::max(1.0, s / 10));
  cairo_move_to(cr, -s * 0.8, 0);
  cairo_line_to(cr, s * 0.7, 0);
  SetColor(cr, color.Shade(-0.4));
  cairo_set_line_width(cr, std::max(1.0, s / 12));
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Petal(cairo_t* cr, const Command& k, const Rgba& color) {
  const double s = k.side() / 2;
  cairo_save(cr);
  cairo_translate(cr, k.cx(), k.cy());
  // The petal runs from a tip at the bottom (0.85 s below centre) up to a small point at the top
  // (0.75 s above it). The gradient spans -s to s in the translated coordinates, so it covers the
  // whole petal.
  cairo_move_to(cr, 0, s * 0.85);
  cairo_curve_to(cr, -s * 0.9, s * 0.2, -s * 0.5, -s * 0.8, -s * 0.08, -s * 0.55);
  cairo_line_to(cr, 0, -s * 0.75);
  cairo_line_to(cr, s * 0.08, -s * 0.55);
  cairo_curve_to(cr, s * 0.5, -s * 0.8, s * 0.9, s * 0.2, 0, s * 0.85);
  cairo_close_path(cr);
  VerticalGradient(cr, -s, s, color.Shade(0.5), color);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Bubble(cairo_t* cr, const Command& k, const Rgba& color) {
  // The radius is shrunk by 1 so the circle stays inside the clip. Alpha rises from 0.15 at 0.3 r
  // to 0.8 at the rim, which leaves the middle nearly clear. Cairo's default pad extend holds 0.15
  // inside 0.3 r.
  const double r = k.side() / 2 - 1;
  cairo_arc(cr, k.cx(), k.cy(), r, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(k.cx(), k.cy(), r * 0.3, k.cx(), k.cy(), r);
  cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, 0.15);
  cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0.8);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The pattern can be released once the fill is done.
  cairo_pattern_destroy(p);
  // A small white ellipse up and to the left of centre gives the bubble's shine.
  Ellipse(cr, k.cx() - r * 0.35, k.cy() - r * 0.35, r * 0.22, r * 0.14);
  SetColor(cr, kWhite.WithAlpha(0.9));
  cairo_fill(cr);
}

void Snow(cairo_t* cr, const Command& k, const Rgba& color) {
  const double r = k.side() / 2 - 2;
  SetColor(cr, color);
  // Stroke width is r/6 but never under 1.5; with r = 30 it is 5.
  cairo_set_line_width(cr, std::max(1.5, r / 6));
  // Three full diameters at 0, 60 and 120 degrees give the six arms.
  for (int i = 0; i < 3; ++i) {
    const double a = i * M_PI / 3;
    cairo_move_to(cr, k.cx() - std::cos(a) * r, k.cy() - std::sin(a) * r);
    cairo_line_to(cr, k.cx() + std::cos(a) * r, k.cy() + std::sin(a) * r);
  }
  // Each arm gets a V-shaped barb at 0.6 r, with sides 0.25 r long at ±0.8 rad. Arms and barbs
  // share one path and one stroke.
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3, bx = k.cx() + std::cos(a) * r * 0.6, by = k.cy() + std::sin(a) * r * 0.6;
    cairo_move_to(cr, bx + std::cos(a + 0.8) * r * 0.25, by + std::sin(a + 0.8) * r * 0.25);
    cairo_line_to(cr, bx, by);
    cairo_line_to(cr, bx + std::cos(a - 0.8) * r * 0.25, by + std::sin(a - 0.8) * r * 0.25);
  }
  cairo_stroke(cr);
}

void Shard(cairo_t* cr, const Command& k, const Rgba& color) {
  // The corners are fractions of the rect's width and height, so the shard stretches with the cell
  // rather than staying square.
  cairo_move_to(cr, k.x + k.w * 0.15, k.y + k.h * 0.2);
  cairo_line_to(cr, k.x + k.w * 0.9, k.y + k.h * 0.45);
  cairo_line_to(cr, k.x + k.w * 0.35, k.y + k.h * 0.88);
  cairo_close_path(cr);
  FillShadedAndStroke(cr, k.y, k.y + k.h, color, color.Shade(-0.5), std::max(1.0, k.side() / 16));
}

void Puff(cairo_t* cr, const Command& k, const Rgba& color) {
  const double s = k.side() / 2;
  // Five glows sit 72 degrees apart, starting at 0.4 rad, offset 0.35 s across and 0.3 s down.
  // Each glow's alpha is cut to 0.7 of the colour's, so the overlaps thicken the middle.
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * M_PI / 5 + 0.4;
    SoftGlow(cr, k.cx() + std::cos(a) * s * 0.35, k.cy() + std::sin(a) * s * 0.3, s * 0.55, s * 0.5, color.WithAlpha(color.a * 0.7));
  }
}

void Streak(cairo_t* cr, const Command& k, const Rgba& color) {
  cairo_save(cr);
  cairo_translate(cr, k.cx(), k.cy());
  // After this scale, -1..1 spans the rect in both axes. The gradient is set as source under the
  // same transform, so it also runs edge to edge.
  cairo_scale(cr, k.w / 2, k.h / 2);
  cairo_pattern_t* p = cairo_pattern_create_linear(-1, 0, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.7, color.r, color.g, color.b, color.a);
  // The streak fades from clear at the left, to full colour at 0.7, to a white head at the right.
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, color.a);
  cairo_move_to(cr, -1, 0);
  cairo_curve_to(cr, 0, -0.9, 0.8, -0.9, 1, 0);
  cairo_curve_to(cr, 0.8, 0.9, 0, 0.9, -1, 0);
  cairo_close_path(cr);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void ArrowMark(cairo_t* cr, const Command& k, const Rgba& color) {
  // The arrow points right, with a 4-pixel margin at the right, top and bottom and 6 at the left.
  // With h = 40, s is 20: the head is 26 px long and the shaft 14 px thick.
  const double s = k.h / 2;
  cairo_move_to(cr, k.x + k.w - 4, k.cy());
  cairo_line_to(cr, k.x + k.w - 4 - s * 1.3, k.y + 4);
  cairo_line_to(cr, k.x + k.w - 4 - s * 1.3, k.cy() - s * 0.35);
  cairo_line_to(cr, k.x + 6, k.cy() - s * 0.35);
  cairo_line_to(cr, k.x + 6, k.cy() + s * 0.35);
  cairo_line_to(cr, k.x + k.w - 4 - s * 1.3, k.cy() + s * 0.35);
  cairo_line_to(cr, k.x + k.w - 4 - s * 1.3, k.y + k.h - 4);
  cairo_close_path(cr);
  FillShadedAndStroke(cr, k.y, k.y + k.h, color, kInk, 2);
}

// fx <rect> <kind> <colour> ["word"]: kind is flash, ring, rays, spark, star, leaf, petal, bubble, snow,
// shard, puff, streak, arrow, word, band or dot.
void PaintEffect(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const std::string kind = k.Word(0, "flash");
  const Rgba color = k.Color(1, kWhite);
  // The clip keeps every shape inside its cell. The restore at the end removes the clip along with
  // any colour or width changes.
  cairo_save(cr);
  cairo_rectangle(cr, k.x, k.y, k.w, k.h);
  cairo_clip(cr);
  if (kind == "flash") Flash(cr, k, color);
  else if (kind == "rays") Rays(cr, k, color, 12);
  else if (kind == "leaf") Leaf(cr, k, color);
  else if (kind == "petal") Petal(cr, k, color);
  else if (kind == "bubble") Bubble(cr, k, color);
  else if (kind == "snow") Snow(cr, k, color);
  else if (kind == "shard") Shard(cr, k, color);
  else if (kind == "puff") Puff(cr, k, color);
  else if (kind == "streak") Streak(cr, k, color);
  else if (kind == "arrow") ArrowMark(cr, k, color);
  else if (kind == "band") {
    cairo_rectangle(cr, k.x, k.y, k.w, k.h);
    // The band fades from transparent to full colour across the rect's height.
    VerticalGradient(cr, k.y, k.y + k.h, color.WithAlpha(0), color);
    cairo_fill(cr);
  } else if (kind == "dot") {
    // Unlike flash, this draws no white core.
    SoftGlow(cr, k.cx(), k.cy(), k.w / 2, k.h / 2, color);
  } else if (kind == "word") {
    // The text size comes from the cell height. With h = 36 the size is 28.8 and the outline width
    // is max(1.5, 3) = 3.
    TextStyle style{k.h * 0.8, color, kInk, std::max(1.5, k.h / 12), Align::kCenter, true};
    DrawText(c, k.Word(2), k.x, k.y, k.w, k.h, style);
  } else {
    // ring, spark and star share a Command with a painter of their own.
    Command inner = k;
    // The colour word becomes the inner command's only argument; it defaults to the given string
    // when absent.
    inner.args = {k.Word(1, "FFFFFFFF")};
    PainterTable table;
    AddShapePainters(table);
    // "spark" is looked up as "sparkle". The table is rebuilt on every call, and a kind found in
    // neither list draws nothing.
    const std::string name = kind == "spark" ? "sparkle" : kind;
    if (table.count(name)) table[name](c, inner);
  }
  cairo_restore(cr);
}

}  // namespace

// PaintEffect is reachable only through this "fx" entry.
void AddEffectPainters(PainterTable& table) { table["fx"] = PaintEffect; }

}  // namespace imagegen
