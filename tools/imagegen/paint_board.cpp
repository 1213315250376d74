// The board and what stands on it besides the pieces: the framed board with its cell grid, walls, spikes,
// switches and blocks, the edit marks, the robot in its four facings, Ottilie, coins and the enemy shots.
#include <cmath>

#include "tools/imagegen/painters.h"

namespace imagegen {

using namespace palette;

namespace {

// boardframe <rect> <board left> <board top> <columns> <rows> <cell>: a wooden frame around a board of
// translucent cells with a visible grid; the board offsets are from the rectangle's corner.
void PaintBoardFrame(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double cell = k.Num(4, 80), bx = k.x + k.Num(0, 100), by = k.y + k.Num(1, 100);
  const double bw = cell * k.Num(2, 12), bh = cell * k.Num(3, 9), rim = 36;
  // The frame: a wooden band around the board with a darker inner edge.
  RoundedRect(cr, bx - rim, by - rim, bw + 2 * rim, bh + 2 * rim, 18);
  RoundedRect(cr, bx, by, bw, bh, 4);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  VerticalGradient(cr, by - rim, by + bh + rim, kWood.Shade(0.15), kWood.Shade(-0.2));
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  RoundedRect(cr, bx - rim + 1.5, by - rim + 1.5, bw + 2 * rim - 3, bh + 2 * rim - 3, 18);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  RoundedRect(cr, bx - rim + 9, by - rim + 9, bw + 2 * rim - 18, bh + 2 * rim - 18, 12);
  SetColor(cr, kWood.Shade(0.35).WithAlpha(0.7));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Brass studs at the corners.
  for (int i = 0; i < 4; ++i) {
    const double sx = i % 2 ? bx + bw + rim / 2 : bx - rim / 2, sy = i / 2 ? by + bh + rim / 2 : by - rim / 2;
    cairo_arc(cr, sx, sy, 7, 0, 2 * M_PI);
    FillShadedAndStroke(cr, sy - 7, sy + 7, kBrass, kInk, 2);
  }
  // The floor: dark cells in a faint two-tone check, so every cell reads on its own and the white hints the
  // game writes over the board stay legible.
  for (int row = 0; row < int(k.Num(3, 9)); ++row)
    for (int col = 0; col < int(k.Num(2, 12)); ++col) {
      cairo_rectangle(cr, bx + col * cell, by + row * cell, cell, cell);
      SetColor(cr, (row + col) % 2 ? Hex(0x2C4742F0) : Hex(0x34524CF0));
      cairo_fill(cr);
    }
  // The grid: a line on every cell edge, with a light line beside it so it reads on dark pieces too.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (double x = bx; x <= bx + bw + 0.5; x += cell) {
    cairo_rectangle(cr, x - 1, by, 2, bh);
    SetColor(cr, Hex(0xA8D0C0A0));
    cairo_fill(cr);
  }
  for (double y = by; y <= by + bh + 0.5; y += cell) {
    cairo_rectangle(cr, bx, y - 1, bw, 2);
    SetColor(cr, Hex(0xA8D0C0A0));
    cairo_fill(cr);
  }
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  // Small crosses where four cells meet.
  SetColor(cr, Hex(0xD8F0E4D0));
  cairo_set_line_width(cr, 2);
  for (double y = by + cell; y < by + bh - 1; y += cell)
    for (double x = bx + cell; x < bx + bw - 1; x += cell) {
      cairo_move_to(cr, x - 6, y);
      cairo_line_to(cr, x + 6, y);
      cairo_move_to(cr, x, y - 6);
      cairo_line_to(cr, x, y + 6);
    }
  cairo_stroke(cr);
}

// wall <rect>: a stone block filling the cell, so neighbouring walls read as one wall.
void PaintWall(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  RoundedRect(cr, k.x + 1, k.y + 1, k.w - 2, k.h - 2, 6);
  FillShadedAndStroke(cr, k.y, k.y + k.h, Hex(0xB4A58EFF), kInk, 2);
  // Two courses of bricks.
  SetColor(cr, Hex(0x6A5C4AFF));
  cairo_set_line_width(cr, 2);
  const double mid = k.y + k.h / 2;
  cairo_move_to(cr, k.x + 4, mid);
  cairo_line_to(cr, k.x + k.w - 4, mid);
  cairo_move_to(cr, k.x + k.w * 0.5, k.y + 4);
  cairo_line_to(cr, k.x + k.w * 0.5, mid);
  cairo_move_to(cr, k.x + k.w * 0.25, mid);
  cairo_line_to(cr, k.x + k.w * 0.25, k.y + k.h - 4);
  cairo_move_to(cr, k.x + k.w * 0.75, mid);
  cairo_line_to(cr, k.x + k.w * 0.75, k.y + k.h - 4);
  cairo_stroke(cr);
  // Light on the top edge of each brick.
  SetColor(cr, Hex(0xFFFFFF38));
  cairo_rectangle(cr, k.x + 5, k.y + 5, k.w - 10, 4);
  cairo_rectangle(cr, k.x + 5, mid + 3, k.w - 10, 4);
  cairo_fill(cr);
}

// tiles <rect> <colour>: a tiled floor texture in 80-pixel tiles.
void PaintTiles(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba base = k.Color(0, Hex(0x8A9A7AFF));
  for (double y = k.y; y < k.y + k.h; y += 80)
    for (double x = k.x; x < k.x + k.w; x += 80) {
      const int n = int((x - k.x) / 80) * 7 + int((y - k.y) / 80) * 3;
      RoundedRect(cr, x + 2, y + 2, 76, 76, 8);
      FillShadedAndStroke(cr, y, y + 80, base.Shade((n % 5 - 2) * 0.04), base.Shade(-0.4), 2);
    }
}

// spike <rect> <up|down|left|right> [lethal]: steel teeth pointing one way from a base plate along the far
// side; as many teeth as the side holds, so a narrow rectangle gets one. The lethal kind is red.
void PaintSpike(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const std::string dir = k.Word(0, "up");
  const bool lethal = k.Word(1) == "lethal";
  const bool across = dir == "left" || dir == "right";
  // In the turned frame the teeth point up: `base` along the plate, `reach` from the plate to the tips.
  const double base = across ? k.h : k.w, reach = across ? k.w : k.h;
  const double line = std::max(1.2, std::min(base, reach) / 16);
  cairo_save(cr);
  cairo_translate(cr, k.cx(), k.cy());
  cairo_rotate(cr, (dir == "right" ? 0.5 : dir == "down" ? 1 : dir == "left" ? 1.5 : 0) * M_PI);
  const double plate = reach * 0.22, half = base / 2 - line, top = -reach / 2 + line;
  const int teeth = std::max(1, int(std::lround(base / (reach * 0.62))));
  const double tooth = 2 * half / teeth;
  for (int i = 0; i < teeth; ++i) {
    const double left = -half + i * tooth;
    cairo_move_to(cr, left, reach / 2 - plate);
    cairo_line_to(cr, left + tooth / 2, top);
    cairo_line_to(cr, left + tooth, reach / 2 - plate);
    cairo_close_path(cr);
    FillShadedAndStroke(cr, top, reach / 2, lethal ? kRed : kSteel, kInk, line);
  }
  RoundedRect(cr, -half, reach / 2 - plate - line / 2, 2 * half, plate, plate * 0.3);
  FillShadedAndStroke(cr, reach / 2 - plate, reach / 2, Hex(0x5A5F68FF), kInk, line);
  cairo_restore(cr);
}

// railpost <rect> <up|down|left|right>: a lift's rail stake, as tall and wide as the box, with chevrons the
// way it runs.
void PaintRailPost(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double line = 1.5, narrow = std::min(k.w, k.h);
  RoundedRect(cr, k.x + line, k.y + line, k.w - 2 * line, k.h - 2 * line, narrow * 0.3);
  FillShadedAndStroke(cr, k.y, k.y + k.h, kBlue, kInk, line);
  const std::string dir = k.Word(0, "right");
  const bool tall = k.h > k.w;
  const int marks = std::max(1, int((tall ? k.h : k.w) / narrow) - 1);
  const double s = narrow * 0.3, step = ((tall ? k.h : k.w) - narrow) / std::max(1, marks);
  for (int i = 0; i < marks; ++i) {
    const double along = (marks == 1 ? 0 : (i - (marks - 1) / 2.0) * step);
    cairo_save(cr);
    cairo_translate(cr, k.cx() + (tall ? 0 : along), k.cy() + (tall ? along : 0));
    cairo_rotate(cr, (dir == "right" ? 0 : dir == "down" ? 0.5 : dir == "left" ? 1 : 1.5) * M_PI);
    cairo_move_to(cr, -s * 0.7, -s);
    cairo_line_to(cr, s * 0.5, 0);
    cairo_line_to(cr, -s * 0.7, s);
    cairo_restore(cr);
  }
  SetColor(cr, kWhite);
  cairo_set_line_width(cr, std::max(2.0, narrow * 0.14));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// switch <rect> <colour> [on|glow]: a floor switch on a post; "on" is pressed down, "glow" is its light.
void PaintSwitch(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba color = k.Color(0, kYellow);
  const std::string state = k.Word(1);
  if (state == "glow") {
    SoftGlow(cr, k.cx(), k.cy() + k.h * 0.1, k.w * 0.5, k.h * 0.45, color.WithAlpha(0.8));
    return;
  }
  const bool on = state == "on";
  const double baseY = k.y + k.h * 0.72;
  RoundedRect(cr, k.x + 6, baseY, k.w - 12, k.h * 0.2, 5);
  FillShadedAndStroke(cr, baseY, k.y + k.h, Hex(0x6A6058FF), kInk, 2);
  const double capH = on ? k.h * 0.16 : k.h * 0.34, capTop = baseY - capH + 4;
  RoundedRect(cr, k.x + 12, capTop, k.w - 24, capH, 8);
  FillShadedAndStroke(cr, capTop, baseY, on ? color.Shade(0.25) : color, kInk, 2);
  if (on) SoftGlow(cr, k.cx(), capTop + 2, k.w * 0.3, k.h * 0.12, kWhite.WithAlpha(0.7));
}

// block <rect> <colour> [dashed]: a coloured block; "dashed" is its hidden outline.
void PaintBlock(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba color = k.Color(0, kYellow);
  RoundedRect(cr, k.x + 1.5, k.y + 1.5, k.w - 3, k.h - 3, 4);
  if (k.Word(1) == "dashed") {
    SetColor(cr, color.WithAlpha(0.35));
    cairo_fill_preserve(cr);
    const double dash[] = {5, 4};
    cairo_set_dash(cr, dash, 2, 0);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return;
  }
  FillShadedAndStroke(cr, k.y, k.y + k.h, color, kInk, 2);
  cairo_rectangle(cr, k.x + 6, k.y + 6, k.w - 12, k.h - 12);
  SetColor(cr, kWhite.WithAlpha(0.35));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// slip <rect>: an icy tile.
void PaintSlip(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  RoundedRect(cr, k.x + 1, k.y + 1, k.w - 2, k.h - 2, 3);
  FillShadedAndStroke(cr, k.y, k.y + k.h, Hex(0xA8DDF0FF), kInk, 1.5);
  SetColor(cr, kWhite.WithAlpha(0.8));
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, k.x + 4, k.y + k.h * 0.6);
  cairo_line_to(cr, k.x + k.w * 0.6, k.y + 4);
  cairo_stroke(cr);
}

// movable <rect>: the frame round a piece that can be dragged: white corner brackets.
void PaintMovable(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double l = k.w * 0.28, in = 4;
  for (int i = 0; i < 4; ++i) {
    const double x = i % 2 ? k.x + k.w - in : k.x + in, y = i / 2 ? k.y + k.h - in : k.y + in;
    const double dx = i % 2 ? -l : l, dy = i / 2 ? -l : l;
    cairo_move_to(cr, x + dx, y);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x, y + dy);
  }
  SetColor(cr, kInk.WithAlpha(0.7));
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  SetColor(cr, kWhite);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// cellmark <rect>: the mark on the cell under the mouse, a bright rounded square.
void PaintCellMark(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  RoundedRect(cr, k.x + 3, k.y + 3, k.w - 6, k.h - 6, 10);
  SetColor(cr, Hex(0xFFF3A060));
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0xFFE060FF));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// badge <rect> <colour> <move|turn|fragile>: a small round badge of a piece's attribute.
void PaintBadge(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double r = k.side() / 2 - 1;
  cairo_arc(cr, k.cx(), k.cy(), r, 0, 2 * M_PI);
  FillShadedAndStroke(cr, k.y, k.y + k.h, k.Color(0, kBlue), kInk, 1.5);
  const std::string what = k.Word(1, "move");
  SetColor(cr, kWhite);
  cairo_set_line_width(cr, 2.2);
  const double s = r * 0.62, x = k.cx(), y = k.cy();
  if (what == "move") {
    // Four arrowheads out from the centre.
    for (int i = 0; i < 4; ++i) {
      const double a = i * M_PI / 2, ex = x + std::cos(a) * s, ey = y + std::sin(a) * s;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, ex, ey);
      cairo_move_to(cr, ex - std::cos(a - 0.7) * 4, ey - std::sin(a - 0.7) * 4);
      cairo_line_to(cr, ex, ey);
      cairo_line_to(cr, ex - std::cos(a + 0.7) * 4, ey - std::sin(a + 0.7) * 4);
    }
    cairo_stroke(cr);
  } else if (what == "turn") {
    cairo_arc(cr, x, y, s * 0.8, -0.2 * M_PI, 1.3 * M_PI);
    cairo_stroke(cr);
    const double ex = x + std::cos(-0.2 * M_PI) * s * 0.8, ey = y + std::sin(-0.2 * M_PI) * s * 0.8;
    cairo_move_to(cr, ex + 4, ey - 3);
    cairo_line_to(cr, ex, ey + 1);
    cairo_line_to(cr, ex - 4, ey - 4);
    cairo_stroke(cr);
  } else {
    cairo_move_to(cr, x - s * 0.2, y - s);
    cairo_line_to(cr, x + s * 0.25, y - s * 0.2);
    cairo_line_to(cr, x - s * 0.25, y + s * 0.15);
    cairo_line_to(cr, x + s * 0.15, y + s);
    cairo_stroke(cr);
  }
}

// hoverring <rect> <colour>: a dashed turning ring round a piece under the mouse.
void PaintHoverRing(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba color = k.Color(0, kYellow);
  const double r = k.side() / 2 - 8;
  const double dash[] = {r * 0.35, r * 0.18};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_arc(cr, k.cx(), k.cy(), r, 0, 2 * M_PI);
  SetColor(cr, color);
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_arc(cr, k.cx(), k.cy(), r - 10, 0, 2 * M_PI);
  SetColor(cr, color.WithAlpha(color.a * 0.5));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

}  // namespace

void Robot(cairo_t* cr, double cx, double cy, double size, int facing, const Rgba& body) {
  const double s = size / 80.0, line = 2.4 * s;
  const bool side = facing == 0 || facing == 2;
  const double dir = facing == 2 ? -1 : 1;
  // Shadow.
  SoftGlow(cr, cx, cy + 34 * s, 28 * s, 6 * s, Hex(0x00000050));
  // Feet.
  for (int i = -1; i <= 1; i += 2) {
    RoundedRect(cr, cx + i * 12 * s - 7 * s + (side ? dir * 3 * s : 0), cy + 22 * s, 14 * s, 12 * s, 4 * s);
    FillShadedAndStroke(cr, cy + 22 * s, cy + 34 * s, Hex(0x5B4A3EFF), kInk, line);
  }
  // Body.
  RoundedRect(cr, cx - 22 * s, cy - 6 * s, 44 * s, 32 * s, 9 * s);
  FillShadedAndStroke(cr, cy - 6 * s, cy + 26 * s, body, kInk, line);
  // Head.
  RoundedRect(cr, cx - 24 * s, cy - 34 * s, 48 * s, 32 * s, 12 * s);
  FillShadedAndStroke(cr, cy - 34 * s, cy - 2 * s, body.Shade(0.15), kInk, line);
  // The wind-up key: behind the head, at the back for a side view, in the middle seen from behind.
  auto key = [&](double kx, double ky, double scale) {
    cairo_move_to(cr, kx, ky);
    cairo_line_to(cr, kx, ky - 8 * s * scale);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 3 * s);
    cairo_stroke(cr);
    for (int i = -1; i <= 1; i += 2) {
      cairo_save(cr);
      cairo_translate(cr, kx + i * 6 * s * scale, ky - 11 * s * scale);
      cairo_scale(cr, 6 * s * scale, 4 * s * scale);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      FillAndStroke(cr, kBrass, kInk, line * 0.8);
    }
  };
  if (facing == 3) key(cx, cy - 34 * s, 1.2);
  if (side) key(cx - dir * 18 * s, cy - 34 * s, 0.9);
  // Face: two eyes for the front, one eye and a beak for a side; no face from behind, but a panel.
  auto eye = [&](double ex, double ey) {
    cairo_arc(cr, ex, ey, 5.5 * s, 0, 2 * M_PI);
    FillAndStroke(cr, kWhite, kInk, line * 0.8);
    cairo_arc(cr, ex + (side ? dir * 1.8 * s : 0), ey + (facing == 1 ? 1.5 * s : 0), 2.8 * s, 0, 2 * M_PI);
    SetColor(cr, kInk);
    cairo_fill(cr);
  };
  if (facing == 1) {
    RoundedRect(cr, cx - 18 * s, cy - 28 * s, 36 * s, 20 * s, 8 * s);
    SetColor(cr, Hex(0x1E2A3AFF));
    cairo_fill(cr);
    eye(cx - 8 * s, cy - 18 * s);
    eye(cx + 8 * s, cy - 18 * s);
  } else if (side) {
    RoundedRect(cr, cx + dir * 2 * s - (dir > 0 ? 0 : 22 * s), cy - 28 * s, 22 * s, 20 * s, 8 * s);
    SetColor(cr, Hex(0x1E2A3AFF));
    cairo_fill(cr);
    eye(cx + dir * 13 * s, cy - 18 * s);
    // A pointed nose the way it walks.
    cairo_move_to(cr, cx + dir * 23 * s, cy - 22 * s);
    cairo_line_to(cr, cx + dir * 32 * s, cy - 17 * s);
    cairo_line_to(cr, cx + dir * 23 * s, cy - 12 * s);
    cairo_close_path(cr);
    FillAndStroke(cr, kRed, kInk, line * 0.8);
  } else {
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, cx - 12 * s, cy - 26 * s + i * 6 * s);
      cairo_line_to(cr, cx + 12 * s, cy - 26 * s + i * 6 * s);
    }
    SetColor(cr, kInk.WithAlpha(0.5));
    cairo_set_line_width(cr, 2 * s);
    cairo_stroke(cr);
  }
  // A brass chest plate with an arrow the way it walks, so every frame reads its facing.
  cairo_arc(cr, cx, cy + 10 * s, 10 * s, 0, 2 * M_PI);
  FillShadedAndStroke(cr, cy, cy + 20 * s, kBrass, kInk, line * 0.8);
  const double a = facing * M_PI / 2;
  cairo_save(cr);
  cairo_translate(cr, cx, cy + 10 * s);
  cairo_rotate(cr, a);
  cairo_move_to(cr, 7 * s, 0);
  cairo_line_to(cr, -4 * s, -6 * s);
  cairo_line_to(cr, -4 * s, 6 * s);
  cairo_close_path(cr);
  SetColor(cr, kInk);
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {

// robot <rect> <right|down|left|up> [colour]
void PaintRobot(Canvas& c, const Command& k) {
  const std::string dir = k.Word(0, "right");
  const int facing = dir == "down" ? 1 : dir == "left" ? 2 : dir == "up" ? 3 : 0;
  Robot(c.cr(), k.cx(), k.cy(), k.side(), facing, k.Color(1, Hex(0x8FB4D8FF)));
}

// ghost <rect>: the faint hint of where the robot will walk, as chevrons pointing right (turned by the game).
// They keep clear of the cell's bottom 20 rows, where the slip block's source reaches in.
void PaintGhost(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double s = k.side() / 2;
  for (int i = 0; i < 2; ++i) {
    const double x = k.cx() - s * 0.35 + i * s * 0.45;
    cairo_move_to(cr, x - s * 0.24, k.cy() - s * 0.36);
    cairo_line_to(cr, x + s * 0.2, k.cy());
    cairo_line_to(cr, x - s * 0.24, k.cy() + s * 0.36);
  }
  SetColor(cr, kInk.WithAlpha(0.6));
  cairo_set_line_width(cr, s * 0.24);
  cairo_stroke_preserve(cr);
  SetColor(cr, Hex(0xBFE6FFFF));
  cairo_set_line_width(cr, s * 0.14);
  cairo_stroke(cr);
}

// coin <rect> <width fraction>: a gold coin seen turned so its face is that fraction of its width.
void PaintCoin(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double f = std::max(0.12, k.Num(0, 1));
  cairo_save(cr);
  cairo_translate(cr, k.cx(), k.cy());
  cairo_scale(cr, (k.w / 2 - 2) * f, k.h / 2 - 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  FillShadedAndStroke(cr, k.y, k.y + k.h, kYellow, kInk, 2);
  if (f > 0.4) {
    StarPath(cr, k.cx(), k.cy(), k.h * 0.22, k.h * 0.1, 5, 0);
    cairo_save(cr);
    SetColor(cr, kBrass.Shade(-0.2));
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

// shot <rect> <colour>: a round enemy shot with a light core.
void PaintShot(Canvas& c, const Command& k) {
  const Rgba color = k.Color(0, kRed);
  SoftGlow(c.cr(), k.cx(), k.cy(), k.w / 2, k.h / 2, color);
  cairo_arc(c.cr(), k.cx(), k.cy(), k.side() * 0.22, 0, 2 * M_PI);
  SetColor(c.cr(), kWhite.WithAlpha(0.9));
  cairo_fill(c.cr());
}

// flame <rect> <colour>: a flame licking right.
void PaintFlame(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba color = k.Color(0, Hex(0xFF8A30FF));
  for (int layer = 0; layer < 2; ++layer) {
    const double f = layer ? 0.55 : 1.0;
    const double cy = k.cy(), x0 = k.x + 4, h = k.h * 0.45 * f;
    cairo_move_to(cr, x0, cy);
    cairo_curve_to(cr, x0 + k.w * 0.2, cy - h, x0 + k.w * 0.6 * f, cy - h * 0.8, k.x + k.w * (0.55 + 0.4 * f), cy);
    cairo_curve_to(cr, x0 + k.w * 0.6 * f, cy + h * 0.8, x0 + k.w * 0.2, cy + h, x0, cy);
    cairo_close_path(cr);
    SetColor(cr, layer ? Hex(0xFFF0A0FF) : color);
    cairo_fill(cr);
  }
}

// critter <rect>: a round enemy with little horns.
void PaintCritter(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double s = k.side() / 2;
  for (int i = -1; i <= 1; i += 2) {
    cairo_move_to(cr, k.cx() + i * s * 0.3, k.cy() - s * 0.5);
    cairo_line_to(cr, k.cx() + i * s * 0.55, k.cy() - s * 0.9);
    cairo_line_to(cr, k.cx() + i * s * 0.6, k.cy() - s * 0.35);
    cairo_close_path(cr);
    FillAndStroke(cr, kPaperDark, kInk, 2);
  }
  cairo_arc(cr, k.cx(), k.cy() + s * 0.1, s * 0.75, 0, 2 * M_PI);
  FillShadedAndStroke(cr, k.y, k.y + k.h, kPurple, kInk, 2.5);
  for (int i = -1; i <= 1; i += 2) {
    cairo_arc(cr, k.cx() + i * s * 0.28, k.cy(), s * 0.13, 0, 2 * M_PI);
    FillAndStroke(cr, kWhite, kInk, 1.5);
  }
}

// flag <rect> <colour> [pole]: a stage marker: a pennant on a pole, its foot on the rectangle's bottom. The
// pole stands at `pole` (0.3 unless given) of the width; the pennant, a gently waving oblong, fills the rest
// from 12 to 47 percent of the height, room for the stage number the game writes on it.
void PaintFlag(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double poleX = k.x + k.w * k.Num(1, 0.3), foot = k.y + k.h - 8;
  SoftGlow(cr, poleX, foot + 2, k.w * 0.35, 6, Hex(0x00000060));
  RoundedRect(cr, poleX - 3, k.y + 6, 6, foot - k.y - 6, 3);
  FillShadedAndStroke(cr, k.y, foot, kWood, kInk, 2);
  cairo_arc(cr, poleX, k.y + 7, 5, 0, 2 * M_PI);
  FillAndStroke(cr, kBrass, kInk, 2);
  const double left = poleX + 3, right = k.x + k.w - 3, span = right - left;
  const double top = k.y + k.h * 0.12, bottom = k.y + k.h * 0.47, wave = (bottom - top) * 0.08;
  cairo_move_to(cr, left, top);
  cairo_curve_to(cr, left + span * 0.35, top - wave, left + span * 0.65, top + wave, right, top);
  cairo_line_to(cr, right, bottom);
  cairo_curve_to(cr, left + span * 0.65, bottom + wave, left + span * 0.35, bottom - wave, left, bottom);
  cairo_close_path(cr);
  FillShadedAndStroke(cr, top, bottom, k.Color(0, kRed), kInk, 2);
  Ellipse(cr, poleX, foot, k.w * 0.22, 5);
  FillAndStroke(cr, kWoodDark, kInk, 2);
}

}  // namespace

void AddBoardPainters(PainterTable& table) {
  table["boardframe"] = PaintBoardFrame;
  table["wall"] = PaintWall;
  table["tiles"] = PaintTiles;
  table["spike"] = PaintSpike;
  table["railpost"] = PaintRailPost;
  table["switch"] = PaintSwitch;
  table["block"] = PaintBlock;
  table["slip"] = PaintSlip;
  table["movable"] = PaintMovable;
  table["cellmark"] = PaintCellMark;
  table["badge"] = PaintBadge;
  table["hoverring"] = PaintHoverRing;
  table["robot"] = PaintRobot;
  table["ghost"] = PaintGhost;
  table["coin"] = PaintCoin;
  table["shot"] = PaintShot;
  table["flame"] = PaintFlame;
  table["critter"] = PaintCritter;
  table["flag"] = PaintFlag;
}

}  // namespace imagegen
