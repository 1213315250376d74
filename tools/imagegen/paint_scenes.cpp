// Whole pictures: the landscapes behind stages and talks, the title's logo, the story page, the world map of
// stage select, the clear banner and the ending.
#include <cmath>

#include "tools/imagegen/painters.h"

namespace imagegen {

using namespace palette;

namespace {

// A rolling ridge across the box: its top at `level` (fraction of the height), waving by `wave`.
void Ridge(cairo_t* cr, const Command& k, double level, double wave, double phase, const Rgba& color) {
  cairo_move_to(cr, k.x, k.y + k.h);
  for (int i = 0; i <= 48; ++i) {
    const double t = i / 48.0;
    const double y = k.y + k.h * (level + wave * (std::sin(t * 5.1 + phase) * 0.6 + std::sin(t * 11.3 + phase * 2) * 0.25));
    cairo_line_to(cr, k.x + k.w * t, y);
  }
  cairo_line_to(cr, k.x + k.w, k.y + k.h);
  cairo_close_path(cr);
  VerticalGradient(cr, k.y + k.h * (level - wave), k.y + k.h, color.Shade(0.1), color.Shade(-0.25));
  cairo_fill(cr);
}

void Tree(cairo_t* cr, double x, double ground, double size, const Rgba& leaves) {
  cairo_rectangle(cr, x - size * 0.08, ground - size * 0.5, size * 0.16, size * 0.5);
  FillAndStroke(cr, kWoodDark, kInk.WithAlpha(0.6), 2);
  for (int i = 0; i < 3; ++i) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + (i - 1) * size * 0.22, ground - size * (0.7 + (i == 1 ? 0.2 : 0)), size * 0.34, 0, 2 * M_PI);
  }
  VerticalGradient(cr, ground - size * 1.25, ground - size * 0.4, leaves.Shade(0.2), leaves.Shade(-0.15));
  cairo_fill_preserve(cr);
  SetColor(cr, kInk.WithAlpha(0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// landscape <rect> <sky top> <sky bottom> <far hills> <near hills> <seed>: sky, sun, clouds, two ridges
// and a few trees.
void PaintLandscape(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const int seed = int(k.Num(4, 1));
  cairo_save(cr);
  cairo_rectangle(cr, k.x, k.y, k.w, k.h);
  cairo_clip(cr);
  cairo_rectangle(cr, k.x, k.y, k.w, k.h);
  VerticalGradient(cr, k.y, k.y + k.h * 0.7, k.Color(0, Hex(0x7EB8E8FF)), k.Color(1, Hex(0xDDEFF8FF)));
  cairo_fill(cr);
  SoftGlow(cr, k.x + k.w * (0.2 + 0.12 * (seed % 4)), k.y + k.h * 0.2, k.h * 0.25, k.h * 0.25, Hex(0xFFF6D0C0));
  for (int i = 0; i < 4; ++i) {
    const double cw = k.w * (0.14 + 0.04 * ((i + seed) % 3));
    Cloud(cr, k.x + k.w * (0.05 + 0.24 * i + 0.05 * (seed % 2)), k.y + k.h * (0.06 + 0.07 * ((i * 3 + seed) % 3)), cw,
          cw * 0.4, kWhite.WithAlpha(0.85), i + seed);
  }
  const Rgba far = k.Color(2, Hex(0x8DB58AFF)), near = k.Color(3, Hex(0x5E9A58FF));
  Ridge(cr, k, 0.58, 0.06, seed * 1.3, far);
  for (int i = 0; i < 7; ++i) {
    const double x = k.x + k.w * ((i * 0.37 + seed * 0.13) - std::floor(i * 0.37 + seed * 0.13));
    Tree(cr, x, k.y + k.h * 0.7, k.h * 0.12, far.Shade(-0.2));
  }
  Ridge(cr, k, 0.74, 0.05, seed * 2.1 + 1, near);
  for (int i = 0; i < 4; ++i) {
    const double x = k.x + k.w * (0.08 + 0.28 * i + 0.04 * (seed % 3));
    Tree(cr, x, k.y + k.h * 0.86, k.h * 0.2, near.Shade(-0.15));
  }
  cairo_restore(cr);
}

// rays <rect> <colour>: soft slanting light rays (for an additive layer).
void PaintRays(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba color = k.Color(0, Hex(0xFFF0C040));
  for (int i = 0; i < 6; ++i) {
    const double x = k.x + k.w * (0.1 + 0.16 * i);
    cairo_move_to(cr, x, k.y);
    cairo_line_to(cr, x + k.w * 0.05, k.y);
    cairo_line_to(cr, x + k.w * 0.2, k.y + k.h);
    cairo_line_to(cr, x + k.w * 0.1, k.y + k.h);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, k.y, 0, k.y + k.h);
    cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, color.a * (i % 2 ? 0.6 : 1));
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
}

// room <rect> <wall> <floor>: a workshop interior: panelled wall, window, shelf with gears, a wooden floor.
void PaintRoom(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba wall = k.Color(0, Hex(0xE8D9BCFF)), floor = k.Color(1, Hex(0xA8773FFF));
  const double floorY = k.y + k.h * 0.72;
  cairo_rectangle(cr, k.x, k.y, k.w, floorY - k.y);
  VerticalGradient(cr, k.y, floorY, wall.Shade(0.1), wall.Shade(-0.12));
  cairo_fill(cr);
  for (double x = k.x; x < k.x + k.w; x += 120) {
    cairo_rectangle(cr, x + 8, k.y + k.h * 0.45, 104, floorY - k.y - k.h * 0.45 - 10);
    SetColor(cr, wall.Shade(-0.18));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  cairo_rectangle(cr, k.x, floorY, k.w, k.y + k.h - floorY);
  VerticalGradient(cr, floorY, k.y + k.h, floor.Shade(0.1), floor.Shade(-0.3));
  cairo_fill(cr);
  SetColor(cr, floor.Shade(-0.4));
  cairo_set_line_width(cr, 2);
  for (double y = floorY + 30; y < k.y + k.h; y += 40) {
    cairo_move_to(cr, k.x, y);
    cairo_line_to(cr, k.x + k.w, y);
  }
  cairo_stroke(cr);
  // A window with the sky in it.
  const double wx = k.x + k.w * 0.55, wy = k.y + k.h * 0.08, ww = k.w * 0.2, wh = k.h * 0.3;
  cairo_rectangle(cr, wx, wy, ww, wh);
  VerticalGradient(cr, wy, wy + wh, Hex(0x86C0ECFF), Hex(0xE0F2FAFF));
  cairo_fill_preserve(cr);
  SetColor(cr, kWoodDark);
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  cairo_move_to(cr, wx + ww / 2, wy);
  cairo_line_to(cr, wx + ww / 2, wy + wh);
  cairo_move_to(cr, wx, wy + wh / 2);
  cairo_line_to(cr, wx + ww, wy + wh / 2);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  // A shelf with gears and an onigiri.
  const double sy = k.y + k.h * 0.3;
  cairo_rectangle(cr, k.x + k.w * 0.08, sy, k.w * 0.32, 14);
  FillAndStroke(cr, kWood, kInk, 2);
  for (int i = 0; i < 3; ++i) {
    const double gx = k.x + k.w * (0.12 + 0.07 * i), r = 26 + 8 * (i % 2);
    CogPath(cr, gx, sy - r, r, r * 0.78, 8, r * 0.3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillShadedAndStroke(cr, sy - 2 * r, sy, i == 1 ? kBrass : kSteel, kInk, 2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  }
  Onigiri(cr, k.x + k.w * 0.35, sy - 30, 60);
}

// logo <rect> "<title>" "<subtitle>": the game's name on a ribbon, with an onigiri and a gear.
void PaintLogo(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  SoftGlow(cr, k.cx(), k.cy(), k.w * 0.5, k.h * 0.5, Hex(0xFFFFFFB0));
  CogPath(cr, k.x + k.w * 0.86, k.y + k.h * 0.36, k.h * 0.3, k.h * 0.24, 10, k.h * 0.09);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  FillShadedAndStroke(cr, k.y, k.y + k.h * 0.66, kBrass, kInk, 4);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  Onigiri(cr, k.x + k.w * 0.1, k.y + k.h * 0.38, k.h * 0.5);
  TextStyle title{k.h * 0.5, Hex(0xFFF4D8FF), kInk, 9, Align::kCenter, true};
  DrawText(c, k.Word(0), k.x + k.w * 0.16, k.y + k.h * 0.08, k.w * 0.62, k.h * 0.58, title);
  // The subtitle on a ribbon below.
  const double ry = k.y + k.h * 0.68, rh = k.h * 0.24;
  cairo_move_to(cr, k.x + k.w * 0.14, ry);
  cairo_line_to(cr, k.x + k.w * 0.86, ry);
  cairo_line_to(cr, k.x + k.w * 0.83, ry + rh / 2);
  cairo_line_to(cr, k.x + k.w * 0.86, ry + rh);
  cairo_line_to(cr, k.x + k.w * 0.14, ry + rh);
  cairo_line_to(cr, k.x + k.w * 0.17, ry + rh / 2);
  cairo_close_path(cr);
  FillShadedAndStroke(cr, ry, ry + rh, kRed, kInk, 4);
  TextStyle subtitle{rh * 0.62, kWhite, Rgba{0, 0, 0, 0}, 0, Align::kCenter, true};
  DrawText(c, k.Word(1), k.x + k.w * 0.2, ry, k.w * 0.6, rh, subtitle);
}

// paper <rect> [colour]: a sheet of paper with a soft edge and faint lines.
void PaintPaper(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  SoftGlow(cr, k.cx() + 10, k.cy() + 14, k.w * 0.56, k.h * 0.58, Hex(0x00000040));
  RoundedRect(cr, k.x + 8, k.y + 8, k.w - 16, k.h - 16, 18);
  FillShadedAndStroke(cr, k.y, k.y + k.h, k.Color(0, kPaper), kInk, 4);
  RoundedRect(cr, k.x + 24, k.y + 24, k.w - 48, k.h - 48, 10);
  SetColor(cr, kWood.WithAlpha(0.5));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// ribbon <rect> <fill> "<text>": a wide ribbon with folded ends.
void PaintRibbon(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba fill = k.Color(0, kRed);
  const double fold = k.h * 0.45;
  for (int side = -1; side <= 1; side += 2) {  // the tails behind
    const double x = side < 0 ? k.x : k.x + k.w;
    cairo_move_to(cr, x - side * fold * 1.6, k.y + k.h * 0.3);
    cairo_line_to(cr, x + side * fold * 0.3, k.y + k.h * 0.3);
    cairo_line_to(cr, x - side * fold * 0.2, k.y + k.h * 0.65);
    cairo_line_to(cr, x + side * fold * 0.3, k.y + k.h);
    cairo_line_to(cr, x - side * fold * 1.6, k.y + k.h);
    cairo_close_path(cr);
    FillShadedAndStroke(cr, k.y, k.y + k.h, fill.Shade(-0.3), kInk, 5);
  }
  cairo_move_to(cr, k.x + fold, k.y);
  cairo_curve_to(cr, k.x + k.w * 0.35, k.y - k.h * 0.12, k.x + k.w * 0.65, k.y - k.h * 0.12, k.x + k.w - fold, k.y);
  cairo_line_to(cr, k.x + k.w - fold, k.y + k.h * 0.72);
  cairo_curve_to(cr, k.x + k.w * 0.65, k.y + k.h * 0.6, k.x + k.w * 0.35, k.y + k.h * 0.6, k.x + fold, k.y + k.h * 0.72);
  cairo_close_path(cr);
  FillShadedAndStroke(cr, k.y, k.y + k.h, fill, kInk, 5);
  TextStyle style{k.h * 0.5, Hex(0xFFF6DCFF), kInk, 6, Align::kCenter, true};
  DrawText(c, k.Word(1), k.x + fold * 1.4, k.y + k.h * 0.02, k.w - fold * 2.8, k.h * 0.58, style);
}

// burst <rect> <colour>: a sunburst of soft rays behind a banner.
void PaintBurst(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba color = k.Color(0, Hex(0xFFE070A0));
  const double r = std::hypot(k.w, k.h) / 2;
  cairo_save(cr);
  cairo_rectangle(cr, k.x, k.y, k.w, k.h);
  cairo_clip(cr);
  for (int i = 0; i < 16; ++i) {
    const double a = i * M_PI / 8;
    cairo_move_to(cr, k.cx(), k.cy());
    cairo_line_to(cr, k.cx() + std::cos(a - 0.09) * r, k.cy() + std::sin(a - 0.09) * r);
    cairo_line_to(cr, k.cx() + std::cos(a + 0.09) * r, k.cy() + std::sin(a + 0.09) * r);
    cairo_close_path(cr);
  }
  cairo_pattern_t* p = cairo_pattern_create_radial(k.cx(), k.cy(), 0, k.cx(), k.cy(), r * 0.7);
  cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, color.a);
  cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  SoftGlow(cr, k.cx(), k.cy(), k.w * 0.45, k.h * 0.42, color.Shade(0.5).WithAlpha(color.a * 0.8));
}

// meadow <rect> <light> <dark> [seed]: grassland seen from above: light in the middle, darker to the edges,
// with soft patches, tufts and a few flowers, scattered the same way on every build.
void PaintMeadow(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba light = k.Color(0, Hex(0xA8D08CFF)), dark = k.Color(1, Hex(0x7CB468FF));
  uint32_t state = uint32_t(k.Num(2, 1)) * 2654435761u + 1;
  auto next = [&state] {  // 0..1
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / double(1u << 24);
  };
  cairo_rectangle(cr, k.x, k.y, k.w, k.h);
  SetColor(cr, dark);
  cairo_fill(cr);
  SoftGlow(cr, k.cx(), k.cy(), k.w * 0.62, k.h * 0.62, light);
  for (int i = 0; i < 40; ++i) {
    const double px = k.x + next() * k.w, py = k.y + next() * k.h, r = 40 + next() * 110;
    SoftGlow(cr, px, py, r * 1.5, r, (i % 2 ? light.Shade(0.15) : dark.Shade(-0.1)).WithAlpha(0.35));
  }
  SetColor(cr, dark.Shade(-0.25).WithAlpha(0.55));
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 420; ++i) {
    const double px = k.x + next() * k.w, py = k.y + next() * k.h;
    cairo_move_to(cr, px - 4, py + 3);
    cairo_line_to(cr, px - 2, py - 4);
    cairo_move_to(cr, px, py + 3);
    cairo_line_to(cr, px + 1, py - 6);
    cairo_move_to(cr, px + 4, py + 3);
    cairo_line_to(cr, px + 3, py - 3);
  }
  cairo_stroke(cr);
  const Rgba flowers[] = {kWhite, Hex(0xF6D54AFF), Hex(0xF2A0B8FF)};
  for (int i = 0; i < 160; ++i) {
    const double px = k.x + next() * k.w, py = k.y + next() * k.h;
    cairo_arc(cr, px, py, 2.5, 0, 2 * M_PI);
    SetColor(cr, flowers[i % 3]);
    cairo_fill(cr);
  }
}

// river <rect> <colour>: a winding river from the top of the box to its bottom.
void PaintRiver(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba color = k.Color(0, Hex(0x6FB6DEFF));
  cairo_move_to(cr, k.x + k.w * 0.3, k.y);
  cairo_curve_to(cr, k.x + k.w * 0.9, k.y + k.h * 0.3, k.x - k.w * 0.2, k.y + k.h * 0.6, k.x + k.w * 0.55, k.y + k.h);
  SetColor(cr, color.Shade(-0.3));
  cairo_set_line_width(cr, k.w * 0.42);
  cairo_stroke_preserve(cr);
  SetColor(cr, color);
  cairo_set_line_width(cr, k.w * 0.34);
  cairo_stroke_preserve(cr);
  SetColor(cr, kWhite.WithAlpha(0.35));
  cairo_set_line_width(cr, k.w * 0.06);
  cairo_stroke(cr);
}

// path <rect> <colour> <x0 y0 x1 y1 ...>: a dotted trail through the points (offsets from the corner).
void PaintPath(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  for (size_t i = 1; i + 1 < k.args.size(); i += 2) {
    const double x = k.x + k.Num(i, 0), y = k.y + k.Num(i + 1, 0);
    if (i == 1) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, k.Color(0, kWood).Shade(-0.25));
  cairo_set_line_width(cr, 20);
  cairo_stroke_preserve(cr);
  SetColor(cr, k.Color(0, kWood));
  cairo_set_line_width(cr, 14);
  cairo_stroke_preserve(cr);
  const double dash[] = {2, 22};
  cairo_set_dash(cr, dash, 2, 0);
  SetColor(cr, kWhite.WithAlpha(0.8));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

// house <rect> <roof colour>: a small cottage.
void PaintHouse(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, k.x + k.w * 0.15, k.y + k.h * 0.45, k.w * 0.7, k.h * 0.55);
  FillShadedAndStroke(cr, k.y + k.h * 0.45, k.y + k.h, kPaper, kInk, 3);
  cairo_move_to(cr, k.x, k.y + k.h * 0.5);
  cairo_line_to(cr, k.cx(), k.y);
  cairo_line_to(cr, k.x + k.w, k.y + k.h * 0.5);
  cairo_close_path(cr);
  FillShadedAndStroke(cr, k.y, k.y + k.h * 0.5, k.Color(0, kRed), kInk, 3);
  cairo_rectangle(cr, k.cx() - k.w * 0.1, k.y + k.h * 0.68, k.w * 0.2, k.h * 0.32);
  FillAndStroke(cr, kWoodDark, kInk, 2);
}

// tree <rect> <colour>: one round tree standing on the box's bottom.
void PaintTree(Canvas& c, const Command& k) { Tree(c.cr(), k.cx(), k.y + k.h, k.h * 0.8, k.Color(0, kGreen)); }

// march <rect> <count>: robots in a row walking right, each with an onigiri on its head.
void PaintMarch(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const int count = int(k.Num(0, 3));
  const double step = k.w / count, size = std::min(step * 0.8, k.h * 0.62);
  for (int i = 0; i < count; ++i) {
    const double x = k.x + step * (i + 0.5), y = k.y + k.h - size * 0.45 - (i % 2) * 6;
    // The robot facing right with an onigiri riding on its head.
    Robot(cr, x, y, size, 0, Hex(0x8FB4D8FF));
    Onigiri(cr, x, y - size * 0.62, size * 0.55);
  }
}

}  // namespace

void AddScenePainters(PainterTable& table) {
  table["landscape"] = PaintLandscape;
  table["rays"] = PaintRays;
  table["room"] = PaintRoom;
  table["logo"] = PaintLogo;
  table["paper"] = PaintPaper;
  table["march"] = PaintMarch;
  table["ribbon"] = PaintRibbon;
  table["burst"] = PaintBurst;
  table["meadow"] = PaintMeadow;
  table["river"] = PaintRiver;
  table["path"] = PaintPath;
  table["house"] = PaintHouse;
  table["tree"] = PaintTree;
}

}  // namespace imagegen
