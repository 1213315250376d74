// The puzzle pieces, each drawn as what it does: gears with their arrow, the spring, the bomb and its fuse,
// the brake block, the belt with its arrow, the warp, the robots' base and the attribute piece.
#include <cmath>

#include "tools/imagegen/painters.h"

namespace imagegen {

using namespace palette;

namespace {

double Line(const Command& k) { return std::max(2.0, k.side() / 32); }

// gear <rect> <colour>: a toothed wheel; the colour tells fixed (grey) from turnable or movable ones.
void PaintGear(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double r = k.side() / 2 - 3;
  CogPath(cr, k.cx(), k.cy(), r, r * 0.8, 10, 0);
  FillShadedAndStroke(cr, k.y, k.y + k.h, k.Color(0, kSteel), kInk, Line(k));
  cairo_arc(cr, k.cx(), k.cy(), r * 0.6, 0, 2 * M_PI);
  SetColor(cr, kInk.WithAlpha(0.25));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Spokes show the wheel turning.
  for (int i = 0; i < 3; ++i) {
    const double a = i * 2 * M_PI / 3 + 0.3;
    cairo_move_to(cr, k.cx() + std::cos(a) * r * 0.2, k.cy() + std::sin(a) * r * 0.2);
    cairo_line_to(cr, k.cx() + std::cos(a) * r * 0.58, k.cy() + std::sin(a) * r * 0.58);
  }
  SetColor(cr, kInk.WithAlpha(0.3));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// arrow <rect>: the arrow of an arrow gear, pointing right (the game turns it). Its tail keeps clear of the
// cell's left quarter, which the hidden block's source shares.
void PaintArrowPiece(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double s = k.side() / 2;
  cairo_move_to(cr, k.cx() - s * 0.42, k.cy() - s * 0.16);
  cairo_line_to(cr, k.cx() + s * 0.05, k.cy() - s * 0.16);
  cairo_line_to(cr, k.cx() + s * 0.05, k.cy() - s * 0.42);
  cairo_line_to(cr, k.cx() + s * 0.62, k.cy());
  cairo_line_to(cr, k.cx() + s * 0.05, k.cy() + s * 0.42);
  cairo_line_to(cr, k.cx() + s * 0.05, k.cy() + s * 0.16);
  cairo_line_to(cr, k.cx() - s * 0.42, k.cy() + s * 0.16);
  cairo_close_path(cr);
  FillShadedAndStroke(cr, k.cy() - s * 0.42, k.cy() + s * 0.42, kYellow, kInk, Line(k));
}

// crack <rect>: cracks across a fragile piece, drawn over it.
void PaintCrack(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double x = k.x, y = k.y, w = k.w, h = k.h;
  cairo_move_to(cr, x + w * 0.18, y + h * 0.12);
  cairo_line_to(cr, x + w * 0.38, y + h * 0.36);
  cairo_line_to(cr, x + w * 0.3, y + h * 0.5);
  cairo_line_to(cr, x + w * 0.52, y + h * 0.68);
  cairo_line_to(cr, x + w * 0.46, y + h * 0.88);
  cairo_move_to(cr, x + w * 0.38, y + h * 0.36);
  cairo_line_to(cr, x + w * 0.62, y + h * 0.3);
  cairo_line_to(cr, x + w * 0.84, y + h * 0.4);
  cairo_move_to(cr, x + w * 0.52, y + h * 0.68);
  cairo_line_to(cr, x + w * 0.76, y + h * 0.74);
  SetColor(cr, kWhite.WithAlpha(0.8));
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// spring <rect>: a coiled spring on a plate under a red pad.
void PaintSpring(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double s = k.side() / 2, cx = k.cx(), cy = k.cy();
  RoundedRect(cr, cx - s * 0.75, cy + s * 0.55, s * 1.5, s * 0.3, 4);
  FillShadedAndStroke(cr, cy + s * 0.55, cy + s * 0.85, kSteel.Shade(-0.3), kInk, Line(k));
  // The coil: zigzag between the plate and the pad.
  cairo_move_to(cr, cx - s * 0.42, cy + s * 0.55);
  for (int i = 0; i < 5; ++i) {
    const double y = cy + s * 0.45 - i * s * 0.2;
    cairo_line_to(cr, cx + (i % 2 ? -s * 0.42 : s * 0.42), y);
  }
  SetColor(cr, kInk);
  cairo_set_line_width(cr, Line(k) * 3);
  cairo_stroke_preserve(cr);
  SetColor(cr, kSteel.Shade(0.3));
  cairo_set_line_width(cr, Line(k) * 1.6);
  cairo_stroke(cr);
  RoundedRect(cr, cx - s * 0.7, cy - s * 0.72, s * 1.4, s * 0.34, s * 0.16);
  FillShadedAndStroke(cr, cy - s * 0.72, cy - s * 0.38, kRed, kInk, Line(k));
  // Bounce marks.
  SetColor(cr, kInk.WithAlpha(0.6));
  cairo_set_line_width(cr, 2);
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, cx + i * s * 0.35, cy - s * 0.82);
    cairo_line_to(cr, cx + i * s * 0.45, cy - s * 0.95);
  }
  cairo_stroke(cr);
}

// bomb <rect>: a round bomb with a lit fuse.
void PaintBomb(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double s = k.side() / 2, cx = k.cx() - s * 0.08, cy = k.cy() + s * 0.12;
  cairo_move_to(cr, cx + s * 0.28, cy - s * 0.55);
  cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.9, cx + s * 0.7, cy - s * 0.6, cx + s * 0.72, cy - s * 0.78);
  SetColor(cr, Hex(0x8A6A40FF));
  cairo_set_line_width(cr, Line(k) * 1.6);
  cairo_stroke(cr);
  SoftGlow(cr, cx + s * 0.74, cy - s * 0.8, s * 0.22, s * 0.22, Hex(0xFFD040FF));
  StarPath(cr, cx + s * 0.74, cy - s * 0.8, s * 0.16, s * 0.06, 6, 0.2);
  SetColor(cr, Hex(0xFF6A20FF));
  cairo_fill(cr);
  RoundedRect(cr, cx + s * 0.1, cy - s * 0.68, s * 0.3, s * 0.22, 3);
  FillShadedAndStroke(cr, cy - s * 0.68, cy - s * 0.46, kSteel, kInk, Line(k));
  cairo_arc(cr, cx, cy, s * 0.6, 0, 2 * M_PI);
  FillShadedAndStroke(cr, cy - s * 0.6, cy + s * 0.6, Hex(0x3A3F4AFF), kInk, Line(k));
  cairo_arc(cr, cx - s * 0.22, cy - s * 0.22, s * 0.14, 0, 2 * M_PI);
  SetColor(cr, kWhite.WithAlpha(0.5));
  cairo_fill(cr);
}

// base <rect>: the robots' home: a round pad with a house mark.
void PaintBase(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double s = k.side() / 2, cx = k.cx(), cy = k.cy();
  cairo_arc(cr, cx, cy, s * 0.88, 0, 2 * M_PI);
  FillShadedAndStroke(cr, k.y, k.y + k.h, Hex(0xC9A57AFF), kInk, Line(k));
  cairo_arc(cr, cx, cy, s * 0.68, 0, 2 * M_PI);
  SetColor(cr, kWoodDark.WithAlpha(0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - s * 0.42, cy - s * 0.02);
  cairo_line_to(cr, cx, cy - s * 0.45);
  cairo_line_to(cr, cx + s * 0.42, cy - s * 0.02);
  cairo_line_to(cr, cx + s * 0.3, cy - s * 0.02);
  cairo_line_to(cr, cx + s * 0.3, cy + s * 0.38);
  cairo_line_to(cr, cx - s * 0.3, cy + s * 0.38);
  cairo_line_to(cr, cx - s * 0.3, cy - s * 0.02);
  cairo_close_path(cr);
  FillAndStroke(cr, kRed, kInk, Line(k));
}

// warp <rect>: a swirling portal.
void PaintWarp(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double s = k.side() / 2, cx = k.cx(), cy = k.cy();
  cairo_arc(cr, cx, cy, s * 0.86, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, s * 0.86);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.35, 0.75, 0.55, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.35, 0.2, 0.6, 1);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, Line(k));
  cairo_stroke(cr);
  SetColor(cr, kWhite.WithAlpha(0.85));
  cairo_set_line_width(cr, 3);
  for (int arm = 0; arm < 3; ++arm) {
    for (int i = 0; i <= 20; ++i) {
      const double t = i / 20.0, a = arm * 2 * M_PI / 3 + t * 2.6, r = s * (0.12 + 0.62 * t);
      if (i == 0) cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
      else cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_stroke(cr);
  }
}

// charm <rect>: the attribute piece: a tag with a star, its lower part left clear for the attribute badges
// the game draws over it.
void PaintCharm(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double s = k.side() / 2, cx = k.cx(), cy = k.cy();
  RoundedRect(cr, cx - s * 0.82, cy - s * 0.82, s * 1.64, s * 1.64, s * 0.3);
  FillShadedAndStroke(cr, k.y, k.y + k.h, Hex(0xEDE3F7FF), kInk, Line(k));
  RoundedRect(cr, cx - s * 0.68, cy - s * 0.68, s * 1.36, s * 1.36, s * 0.2);
  SetColor(cr, kPurple.WithAlpha(0.6));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  StarPath(cr, cx, cy - s * 0.25, s * 0.42, s * 0.18, 5, 0);
  FillShadedAndStroke(cr, cy - s * 0.7, cy + s * 0.2, kPurple, kInk, Line(k));
}

// brake <rect>: a cracked brick that breaks when a robot runs into it.
void PaintBrake(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  RoundedRect(cr, k.x + 5, k.y + 5, k.w - 10, k.h - 10, 8);
  FillShadedAndStroke(cr, k.y, k.y + k.h, Hex(0xC77A4AFF), kInk, Line(k));
  SetColor(cr, Hex(0x7A3E22FF));
  cairo_set_line_width(cr, 2);
  const double mid = k.cy();
  cairo_move_to(cr, k.x + 8, mid);
  cairo_line_to(cr, k.x + k.w - 8, mid);
  cairo_move_to(cr, k.cx(), k.y + 8);
  cairo_line_to(cr, k.cx(), mid);
  cairo_move_to(cr, k.x + k.w * 0.3, mid);
  cairo_line_to(cr, k.x + k.w * 0.3, k.y + k.h - 8);
  cairo_move_to(cr, k.x + k.w * 0.72, mid);
  cairo_line_to(cr, k.x + k.w * 0.72, k.y + k.h - 8);
  cairo_stroke(cr);
  // A jagged crack across.
  cairo_move_to(cr, k.x + k.w * 0.2, k.y + k.h * 0.2);
  cairo_line_to(cr, k.x + k.w * 0.42, k.y + k.h * 0.42);
  cairo_line_to(cr, k.x + k.w * 0.36, k.y + k.h * 0.58);
  cairo_line_to(cr, k.x + k.w * 0.6, k.y + k.h * 0.8);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// spiked <rect>: a spiked iron ball.
void PaintSpiked(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double s = k.side() / 2;
  StarPath(cr, k.cx(), k.cy(), s * 0.9, s * 0.55, 10, 0);
  FillShadedAndStroke(cr, k.y, k.y + k.h, kSteel, kInk, Line(k));
  cairo_arc(cr, k.cx(), k.cy(), s * 0.5, 0, 2 * M_PI);
  FillShadedAndStroke(cr, k.y, k.y + k.h, Hex(0x5A6070FF), kInk, Line(k));
}

// blocked <rect>: the sign that a piece cannot go here: a red ring with a bar, small enough to leave the
// cell's top-left corner to the hidden block's source.
void PaintBlocked(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double r = k.side() * 0.25;
  cairo_arc(cr, k.cx(), k.cy(), r, 0, 2 * M_PI);
  cairo_move_to(cr, k.cx() - r * 0.7, k.cy() + r * 0.7);
  cairo_line_to(cr, k.cx() + r * 0.7, k.cy() - r * 0.7);
  SetColor(cr, kWhite);
  cairo_set_line_width(cr, 10);
  cairo_stroke_preserve(cr);
  SetColor(cr, kRed);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

// belt <rect> <frame 0..3>: a conveyor belt running right with its arrow; the frames move the treads.
void PaintBelt(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double phase = k.Num(0, 0) / 4.0, s = k.side() / 2;
  RoundedRect(cr, k.x + 3, k.y + 8, k.w - 6, k.h - 16, s * 0.35);
  FillShadedAndStroke(cr, k.y + 8, k.y + k.h - 8, Hex(0x4E5560FF), kInk, 2);
  cairo_save(cr);
  RoundedRect(cr, k.x + 6, k.y + 11, k.w - 12, k.h - 22, s * 0.3);
  cairo_clip(cr);
  SetColor(cr, Hex(0x747C88FF));
  cairo_set_line_width(cr, 3);
  for (double x = k.x - 15 + phase * 15; x < k.x + k.w + 15; x += 15) {
    cairo_move_to(cr, x, k.y + 11);
    cairo_line_to(cr, x + 6, k.cy());
    cairo_line_to(cr, x, k.y + k.h - 11);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_move_to(cr, k.cx() + s * 0.5, k.cy());
  cairo_line_to(cr, k.cx() - s * 0.15, k.cy() - s * 0.38);
  cairo_line_to(cr, k.cx() - s * 0.15, k.cy() - s * 0.14);
  cairo_line_to(cr, k.cx() - s * 0.5, k.cy() - s * 0.14);
  cairo_line_to(cr, k.cx() - s * 0.5, k.cy() + s * 0.14);
  cairo_line_to(cr, k.cx() - s * 0.15, k.cy() + s * 0.14);
  cairo_line_to(cr, k.cx() - s * 0.15, k.cy() + s * 0.38);
  cairo_close_path(cr);
  FillAndStroke(cr, kYellow, kInk, 2);
}

}  // namespace

void AddPiecePainters(PainterTable& table) {
  table["gear"] = PaintGear;
  table["arrow"] = PaintArrowPiece;
  table["crack"] = PaintCrack;
  table["spring"] = PaintSpring;
  table["bomb"] = PaintBomb;
  table["base"] = PaintBase;
  table["warp"] = PaintWarp;
  table["charm"] = PaintCharm;
  table["brake"] = PaintBrake;
  table["spiked"] = PaintSpiked;
  table["blocked"] = PaintBlocked;
  table["belt"] = PaintBelt;
}

}  // namespace imagegen
