// The characters: Varnette (the witch who helps) as the large portrait and as the talk figure, her faces by
// expression, Ottilie (her friend who owns the robots) for the talk and on the board, and the portrait's gear.
// Every figure is drawn from the head's centre and radius, so the same drawing serves every size; the faces
// are drawn apart from the bodies, on transparent cells the game lays over the head.
#include <cmath>

#include "tools/imagegen/painters.h"

namespace imagegen {

using namespace palette;

namespace {

const Rgba kVarnetteHair = Hex(0xC9C2E6FF);
const Rgba kVarnetteDress = Hex(0x5B3F86FF);
const Rgba kOttilieHair = Hex(0xE0843AFF);
const Rgba kOttilieOveralls = Hex(0x3F78B8FF);

double Ink(double r) { return std::max(2.0, r / 28); }

// The face features of an expression, centred on the head (cx, cy) of radius r.
void Face(cairo_t* cr, double cx, double cy, double r, int expression, const Rgba& eyes) {
  const double ex = r * 0.36, ey = cy + r * 0.12, line = Ink(r);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, line * 1.2);
  auto openEye = [&](double x, double scale, double lid) {
    Ellipse(cr, x, ey, r * 0.12 * scale, r * 0.17 * scale);
    FillAndStroke(cr, kWhite, kInk, line);
    Ellipse(cr, x, ey + r * 0.02, r * 0.09 * scale, r * 0.13 * scale);
    VerticalGradient(cr, ey - r * 0.13, ey + r * 0.15, eyes.Shade(-0.4), eyes.Shade(0.2));
    cairo_fill(cr);
    Ellipse(cr, x - r * 0.03, ey - r * 0.05, r * 0.035, r * 0.045);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    if (lid > 0) {  // a heavy lid over the top of the eye
      cairo_rectangle(cr, x - r * 0.14, ey - r * 0.2, r * 0.28, r * 0.34 * lid);
      SetColor(cr, kSkin);
      cairo_fill(cr);
      cairo_move_to(cr, x - r * 0.14, ey - r * 0.2 + r * 0.34 * lid);
      cairo_line_to(cr, x + r * 0.14, ey - r * 0.2 + r * 0.34 * lid);
      SetColor(cr, kInk);
      cairo_set_line_width(cr, line * 1.2);
      cairo_stroke(cr);
    }
  };
  auto arcEye = [&](double x, bool up) {  // ^ for happy, a soft u for closed
    if (up) cairo_arc_negative(cr, x, ey + r * 0.06, r * 0.12, -0.15, -M_PI + 0.15);
    else cairo_arc(cr, x, ey - r * 0.05, r * 0.12, 0.25, M_PI - 0.25);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, line * 1.3);
    cairo_stroke(cr);
  };
  auto brows = [&](double tilt, double lift) {
    for (int i = -1; i <= 1; i += 2) {
      const double x = cx + i * ex;
      cairo_move_to(cr, x - r * 0.12, ey - r * (0.27 + lift) + i * tilt * r);
      cairo_line_to(cr, x + r * 0.12, ey - r * (0.27 + lift) - i * tilt * r);
    }
    SetColor(cr, kInk);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
  };
  auto blush = [&] {
    for (int i = -1; i <= 1; i += 2) SoftGlow(cr, cx + i * r * 0.55, ey + r * 0.2, r * 0.14, r * 0.07, Hex(0xF08A90B0));
  };
  const double my = cy + r * 0.5;
  auto mouthArc = [&](double width, double depth) {
    cairo_move_to(cr, cx - width, my);
    cairo_curve_to(cr, cx - width * 0.4, my + depth, cx + width * 0.4, my + depth, cx + width, my);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, line * 1.1);
    cairo_stroke(cr);
  };
  auto openMouth = [&](double w, double h) {
    Ellipse(cr, cx, my + h * 0.3, w, h);
    FillAndStroke(cr, Hex(0xB5444CFF), kInk, line);
  };
  switch (expression) {
    case 1:  // joyful
      arcEye(cx - ex, true);
      arcEye(cx + ex, true);
      blush();
      cairo_move_to(cr, cx - r * 0.16, my - r * 0.02);
      cairo_curve_to(cr, cx - r * 0.1, my + r * 0.2, cx + r * 0.1, my + r * 0.2, cx + r * 0.16, my - r * 0.02);
      cairo_close_path(cr);
      FillAndStroke(cr, Hex(0xB5444CFF), kInk, line);
      break;
    case 2:  // confident
      openEye(cx - ex, 1, 0.3);
      openEye(cx + ex, 1, 0.3);
      brows(-0.03, 0.06);
      cairo_move_to(cr, cx - r * 0.12, my);
      cairo_curve_to(cr, cx, my + r * 0.05, cx + r * 0.1, my + r * 0.02, cx + r * 0.18, my - r * 0.07);
      SetColor(cr, kInk);
      cairo_set_line_width(cr, line * 1.1);
      cairo_stroke(cr);
      break;
    case 3:  // delighted, eyes closed, a happy mouthful
      arcEye(cx - ex, false);
      arcEye(cx + ex, false);
      blush();
      blush();
      openMouth(r * 0.08, r * 0.07);
      break;
    case 4:  // surprised
      openEye(cx - ex, 1.12, 0);
      openEye(cx + ex, 1.12, 0);
      brows(0, 0.12);
      openMouth(r * 0.07, r * 0.1);
      break;
    case 5:  // worried
      openEye(cx - ex, 1, 0.12);
      openEye(cx + ex, 1, 0.12);
      brows(0.05, 0.04);
      cairo_move_to(cr, cx - r * 0.14, my + r * 0.04);
      cairo_curve_to(cr, cx - r * 0.07, my - r * 0.04, cx + r * 0.0, my + r * 0.08, cx + r * 0.07, my);
      cairo_line_to(cr, cx + r * 0.14, my + r * 0.04);
      SetColor(cr, kInk);
      cairo_set_line_width(cr, line * 1.1);
      cairo_stroke(cr);
      // A drop of sweat.
      cairo_move_to(cr, cx + r * 0.78, cy - r * 0.25);
      cairo_curve_to(cr, cx + r * 0.9, cy - r * 0.05, cx + r * 0.66, cy - r * 0.05, cx + r * 0.78, cy - r * 0.25);
      FillAndStroke(cr, Hex(0xA8D8F8FF), kInk, line * 0.8);
      break;
    case 6:  // sleepy
      for (int i = -1; i <= 1; i += 2) {
        cairo_move_to(cr, cx + i * ex - r * 0.11, ey + r * 0.02);
        cairo_line_to(cr, cx + i * ex + r * 0.11, ey + r * 0.02);
      }
      SetColor(cr, kInk);
      cairo_set_line_width(cr, line * 1.3);
      cairo_stroke(cr);
      openMouth(r * 0.05, r * 0.04);
      break;
    default:  // 0: a gentle smile
      openEye(cx - ex, 1, 0);
      openEye(cx + ex, 1, 0);
      brows(0, 0);
      mouthArc(r * 0.12, r * 0.09);
      break;
  }
}

// Varnette from her head (cx, cy, radius r): long lilac hair, a witch's hat `hat` radii tall, and a dress
// reaching `bottom`. The face is left bare for the face cells.
void Varnette(cairo_t* cr, double cx, double cy, double r, double hat, double bottom, const Rgba& dress,
              int faceForOld) {
  const double line = Ink(r);
  // Hair behind: a long fall down the back.
  cairo_move_to(cr, cx - r * 1.05, cy - r * 0.4);
  cairo_curve_to(cr, cx - r * 1.45, cy + r * 1.2, cx - r * 1.35, cy + r * 2.6, cx - r * 1.0, cy + r * 3.0);
  cairo_line_to(cr, cx + r * 1.0, cy + r * 3.0);
  cairo_curve_to(cr, cx + r * 1.35, cy + r * 2.6, cx + r * 1.45, cy + r * 1.2, cx + r * 1.05, cy - r * 0.4);
  cairo_close_path(cr);
  FillShadedAndStroke(cr, cy - r, cy + r * 3, kVarnetteHair, kInk, line);
  // Dress: shoulders, sleeves and a flared skirt to the bottom.
  const double shoulder = cy + r * 1.25;
  cairo_move_to(cr, cx - r * 0.35, shoulder - r * 0.2);
  cairo_curve_to(cr, cx - r * 1.0, shoulder - r * 0.1, cx - r * 1.25, shoulder + r * 0.2, cx - r * 1.3, shoulder + r * 0.8);
  cairo_line_to(cr, cx - r * 1.75, bottom);
  cairo_line_to(cr, cx + r * 1.75, bottom);
  cairo_line_to(cr, cx + r * 1.3, shoulder + r * 0.8);
  cairo_curve_to(cr, cx + r * 1.25, shoulder + r * 0.2, cx + r * 1.0, shoulder - r * 0.1, cx + r * 0.35, shoulder - r * 0.2);
  cairo_close_path(cr);
  FillShadedAndStroke(cr, shoulder, bottom, dress, kInk, line);
  // A white collar with a gold brooch.
  cairo_move_to(cr, cx - r * 0.55, shoulder - r * 0.15);
  cairo_curve_to(cr, cx - r * 0.3, shoulder + r * 0.45, cx + r * 0.3, shoulder + r * 0.45, cx + r * 0.55, shoulder - r * 0.15);
  cairo_close_path(cr);
  FillAndStroke(cr, kWhite, kInk, line);
  Ellipse(cr, cx, shoulder + r * 0.3, r * 0.12, r * 0.12);
  FillShadedAndStroke(cr, shoulder + r * 0.18, shoulder + r * 0.42, kBrass, kInk, line * 0.8);
  // Gold trim along the hem.
  cairo_move_to(cr, cx - r * 1.7, bottom - r * 0.25);
  cairo_line_to(cr, cx + r * 1.7, bottom - r * 0.25);
  SetColor(cr, kBrass);
  cairo_set_line_width(cr, line * 2);
  cairo_stroke(cr);
  // Sleeves down to hands folded in front.
  for (int i = -1; i <= 1; i += 2) {
    cairo_move_to(cr, cx + i * r * 1.08, shoulder + r * 0.25);
    cairo_curve_to(cr, cx + i * r * 1.2, shoulder + r * 0.9, cx + i * r * 0.7, shoulder + r * 1.3,
                   cx + i * r * 0.18, shoulder + r * 1.34);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, r * 0.42 + 2 * line);
    cairo_stroke_preserve(cr);
    SetColor(cr, dress.Shade(-0.12));
    cairo_set_line_width(cr, r * 0.42);
    cairo_stroke(cr);
  }
  for (int i = -1; i <= 1; i += 2) {
    Ellipse(cr, cx + i * r * 0.3, shoulder + r * 1.34, r * 0.1, r * 0.23);
    FillAndStroke(cr, kWhite, kInk, line);
  }
  Ellipse(cr, cx - r * 0.08, shoulder + r * 1.36, r * 0.2, r * 0.15);
  FillShadedAndStroke(cr, shoulder + r * 1.2, shoulder + r * 1.5, kSkin, kInk, line);
  Ellipse(cr, cx + r * 0.1, shoulder + r * 1.32, r * 0.2, r * 0.15);
  FillShadedAndStroke(cr, shoulder + r * 1.17, shoulder + r * 1.47, kSkin, kInk, line);
  // Neck and head.
  cairo_rectangle(cr, cx - r * 0.2, cy + r * 0.7, r * 0.4, r * 0.45);
  SetColor(cr, kSkin.Shade(-0.08));
  cairo_fill(cr);
  Ellipse(cr, cx, cy, r * 0.92, r);
  FillAndStroke(cr, kSkin, kInk, line);
  // Bangs across the forehead, kept above the eyes.
  cairo_move_to(cr, cx - r * 0.98, cy + r * 0.05);
  cairo_curve_to(cr, cx - r * 1.0, cy - r * 0.9, cx + r * 1.0, cy - r * 0.9, cx + r * 0.98, cy + r * 0.05);
  cairo_curve_to(cr, cx + r * 0.75, cy - r * 0.2, cx + r * 0.55, cy - r * 0.18, cx + r * 0.4, cy - r * 0.3);
  cairo_curve_to(cr, cx + r * 0.25, cy - r * 0.12, cx + r * 0.05, cy - r * 0.18, cx - r * 0.05, cy - r * 0.35);
  cairo_curve_to(cr, cx - r * 0.2, cy - r * 0.14, cx - r * 0.5, cy - r * 0.2, cx - r * 0.6, cy - r * 0.32);
  cairo_curve_to(cr, cx - r * 0.75, cy - r * 0.15, cx - r * 0.9, cy - r * 0.1, cx - r * 0.98, cy + r * 0.05);
  cairo_close_path(cr);
  FillShadedAndStroke(cr, cy - r, cy, kVarnetteHair, kInk, line);
  // The hat: a wide brim and a cone bent back, with a gold band.
  const double brim = cy - r * 0.62;
  cairo_move_to(cr, cx - r * 0.72, brim);
  cairo_curve_to(cr, cx - r * 0.5, brim - hat * r * 0.5, cx - r * 0.1, brim - hat * r * 0.95, cx + r * 0.55, brim - hat * r);
  cairo_curve_to(cr, cx + r * 0.3, brim - hat * r * 0.8, cx + r * 0.5, brim - hat * r * 0.4, cx + r * 0.72, brim);
  cairo_close_path(cr);
  FillShadedAndStroke(cr, brim - hat * r, brim, Hex(0x3D2A5EFF), kInk, line);
  cairo_move_to(cr, cx - r * 0.66, brim - r * 0.12);
  cairo_curve_to(cr, cx - r * 0.2, brim - r * 0.24, cx + r * 0.2, brim - r * 0.24, cx + r * 0.68, brim - r * 0.12);
  SetColor(cr, kBrass);
  cairo_set_line_width(cr, r * 0.12);
  cairo_stroke(cr);
  Ellipse(cr, cx, brim, r * 1.45, r * 0.2);
  FillShadedAndStroke(cr, brim - r * 0.2, brim + r * 0.2, Hex(0x4A3470FF), kInk, line);
  StarPath(cr, cx + r * 0.2, brim - r * 0.42, r * 0.16, r * 0.07, 5, 0.2);
  FillAndStroke(cr, kYellow, kInk, line * 0.7);
  if (faceForOld >= 0) Face(cr, cx, cy, r, faceForOld, Hex(0x8A5CC8FF));
}

// Ottilie from her head: ginger hair in two buns, goggles up on her forehead, blue overalls. `mood` picks
// her face (0 smile, 1 happy, 2 worried); `arms` 0 at her sides, 1 holding an onigiri, 2 raised in joy.
void Ottilie(cairo_t* cr, double cx, double cy, double r, double bottom, int mood, int arms) {
  const double line = Ink(r);
  for (int i = -1; i <= 1; i += 2) {  // buns
    Ellipse(cr, cx + i * r * 0.85, cy - r * 0.72, r * 0.38, r * 0.38);
    FillShadedAndStroke(cr, cy - r * 1.1, cy - r * 0.34, kOttilieHair, kInk, line);
  }
  const double shoulder = cy + r * 1.15;
  // Arms raised go behind the body.
  if (arms == 2) {
    for (int i = -1; i <= 1; i += 2) {
      cairo_move_to(cr, cx + i * r * 0.75, shoulder + r * 0.3);
      cairo_line_to(cr, cx + i * r * 1.35, shoulder - r * 0.9);
      SetColor(cr, kInk);
      cairo_set_line_width(cr, r * 0.38);
      cairo_stroke(cr);
      cairo_move_to(cr, cx + i * r * 0.75, shoulder + r * 0.3);
      cairo_line_to(cr, cx + i * r * 1.35, shoulder - r * 0.9);
      SetColor(cr, kWhite);
      cairo_set_line_width(cr, r * 0.28);
      cairo_stroke(cr);
      Ellipse(cr, cx + i * r * 1.38, shoulder - r * 1.0, r * 0.17, r * 0.17);
      FillAndStroke(cr, kSkin, kInk, line);
    }
  }
  // Shirt and overalls down to the bottom.
  cairo_move_to(cr, cx - r * 0.8, shoulder + r * 0.1);
  cairo_curve_to(cr, cx - r * 0.6, shoulder - r * 0.2, cx + r * 0.6, shoulder - r * 0.2, cx + r * 0.8, shoulder + r * 0.1);
  cairo_line_to(cr, cx + r * 1.0, bottom);
  cairo_line_to(cr, cx - r * 1.0, bottom);
  cairo_close_path(cr);
  FillShadedAndStroke(cr, shoulder, bottom, kWhite, kInk, line);
  RoundedRect(cr, cx - r * 0.62, shoulder + r * 0.45, r * 1.24, bottom - shoulder - r * 0.45, r * 0.15);
  FillShadedAndStroke(cr, shoulder + r * 0.45, bottom, kOttilieOveralls, kInk, line);
  RoundedRect(cr, cx - r * 0.3, shoulder + r * 0.7, r * 0.6, r * 0.4, r * 0.08);
  SetColor(cr, kOttilieOveralls.Shade(-0.3));
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);
  // A spanner tucked in the pocket.
  cairo_move_to(cr, cx + r * 0.15, shoulder + r * 0.75);
  cairo_line_to(cr, cx + r * 0.15, shoulder + r * 0.35);
  SetColor(cr, kSteel);
  cairo_set_line_width(cr, r * 0.1);
  cairo_stroke(cr);
  if (arms == 0) {
    for (int i = -1; i <= 1; i += 2) {
      Ellipse(cr, cx + i * r * 0.92, shoulder + r * 0.95, r * 0.17, r * 0.17);
      FillAndStroke(cr, kSkin, kInk, line);
    }
  } else if (arms == 1) {
    Onigiri(cr, cx, shoulder + r * 0.55, r * 0.9);
    for (int i = -1; i <= 1; i += 2) {
      Ellipse(cr, cx + i * r * 0.42, shoulder + r * 0.72, r * 0.16, r * 0.16);
      FillAndStroke(cr, kSkin, kInk, line);
    }
  }
  // Head, hair and goggles.
  Ellipse(cr, cx, cy, r * 0.92, r);
  FillAndStroke(cr, kSkin, kInk, line);
  cairo_move_to(cr, cx - r * 0.95, cy + r * 0.15);
  cairo_curve_to(cr, cx - r * 1.05, cy - r * 1.05, cx + r * 1.05, cy - r * 1.05, cx + r * 0.95, cy + r * 0.15);
  cairo_curve_to(cr, cx + r * 0.7, cy - r * 0.35, cx + r * 0.2, cy - r * 0.4, cx, cy - r * 0.28);
  cairo_curve_to(cr, cx - r * 0.2, cy - r * 0.4, cx - r * 0.7, cy - r * 0.35, cx - r * 0.95, cy + r * 0.15);
  cairo_close_path(cr);
  FillShadedAndStroke(cr, cy - r, cy, kOttilieHair, kInk, line);
  cairo_move_to(cr, cx - r * 0.9, cy - r * 0.55);
  cairo_curve_to(cr, cx - r * 0.3, cy - r * 0.72, cx + r * 0.3, cy - r * 0.72, cx + r * 0.9, cy - r * 0.55);
  SetColor(cr, Hex(0x5A4030FF));
  cairo_set_line_width(cr, r * 0.12);
  cairo_stroke(cr);
  for (int i = -1; i <= 1; i += 2) {
    Ellipse(cr, cx + i * r * 0.3, cy - r * 0.66, r * 0.22, r * 0.18);
    FillAndStroke(cr, Hex(0x9FD8F0FF), kInk, line);
    Ellipse(cr, cx + i * r * 0.3 - r * 0.06, cy - r * 0.7, r * 0.06, r * 0.05);
    SetColor(cr, kWhite);
    cairo_fill(cr);
  }
  Face(cr, cx, cy + r * 0.05, r * 0.95, mood == 1 ? 1 : mood == 2 ? 5 : 0, Hex(0x3C8A5AFF));
}

// portrait <rect> <hat height in radii>: Varnette's body for the portrait and the talk template, her head
// centred at the given face box's head point: `portrait <rect> <face x> <face y> <face w> <face h> ...`.
void PaintVarnette(Canvas& c, const Command& k) {
  const double fx = k.Num(0, 0), fy = k.Num(1, 0), fw = k.Num(2, 160), fh = k.Num(3, 160);
  const double r = fw * 0.45, cx = fx + fw / 2, cy = fy + fh * 0.48;
  const Rgba dress = k.Color(5, kVarnetteDress);
  const int face = k.Word(6).empty() ? -1 : int(k.Num(6, 0));
  cairo_save(c.cr());
  cairo_rectangle(c.cr(), k.x, k.y, k.w, k.h);
  cairo_clip(c.cr());
  Varnette(c.cr(), cx, cy, r, k.Num(4, 1.6), k.y + k.h + 4, dress, face);
  cairo_restore(c.cr());
}

// face <rect> <expression> [eye colour]: one face cell; the head fills the cell's width.
void PaintFace(Canvas& c, const Command& k) {
  const double r = k.w * 0.45;
  Face(c.cr(), k.cx(), k.y + k.h * 0.48, r, int(k.Num(0, 0)), k.Color(1, Hex(0x8A5CC8FF)));
}

// ottilie <rect> <mood 0..2> <arms 0..2> <head x> <head y> <head radius>: Ottilie standing in the cell, her
// feet at its bottom.
void PaintOttilie(Canvas& c, const Command& k) {
  cairo_save(c.cr());
  cairo_rectangle(c.cr(), k.x, k.y, k.w, k.h);
  cairo_clip(c.cr());
  const double r = k.Num(4, k.w * 0.27);
  const double cx = k.x + k.Num(2, k.w / 2), cy = k.y + k.Num(3, r * 1.4);
  Ottilie(c.cr(), cx, cy, r, k.y + k.h - 2, int(k.Num(0, 0)), int(k.Num(1, 0)));
  cairo_restore(c.cr());
}

// biggear <rect> <radius>: the portrait's slowly turning gear, translucent brass, inside the radius.
void PaintBigGear(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double r = k.Num(0, k.side() / 2);
  CogPath(cr, k.cx(), k.cy(), r, r * 0.88, 24, r * 0.16);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  VerticalGradient(cr, k.cy() - r, k.cy() + r, Hex(0xE8C877A0), Hex(0xA8823A90));
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x5A4020C0));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Cut-outs between six spokes.
  for (int i = 0; i < 6; ++i) {
    const double a0 = i * M_PI / 3 + 0.12, a1 = (i + 1) * M_PI / 3 - 0.12;
    cairo_new_sub_path(cr);
    cairo_arc(cr, k.cx(), k.cy(), r * 0.72, a0, a1);
    cairo_arc_negative(cr, k.cx(), k.cy(), r * 0.3, a1 - 0.1, a0 + 0.1);
    cairo_close_path(cr);
  }
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  SetColor(cr, Hex(0x000000C0));
  cairo_fill_preserve(cr);
  cairo_restore(cr);
  SetColor(cr, Hex(0x5A4020A0));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

}  // namespace

void AddFigurePainters(PainterTable& table) {
  table["varnette"] = PaintVarnette;
  table["face"] = PaintFace;
  table["ottilie"] = PaintOttilie;
  table["biggear"] = PaintBigGear;
}

}  // namespace imagegen
