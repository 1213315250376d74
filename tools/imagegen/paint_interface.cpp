// Interface pieces: round buttons and their icons, banners, name plates, slots, sliders, the pointer and
// the talk window.
#include <cmath>

#include "tools/imagegen/painters.h"

namespace imagegen {

using namespace palette;

namespace {

// Draws a straight arrow from (x0, y0) to (x1, y1) with a filled head of length 2.2 × width. The
// shaft stops 0.6 of a head short of the point so that its end is hidden under the head. For
// example, width 4 gives a head of 8.8 and a shaft ending 5.28 before the tip. The head's sides
// spread 0.55 rad either side of the shaft.
void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Rgba& color) {
  const double a = std::atan2(y1 - y0, x1 - x0), head = width * 2.2;
  SetColor(cr, color);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1 - std::cos(a) * head * 0.6, y1 - std::sin(a) * head * 0.6);
  cairo_stroke(cr);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x1 - std::cos(a - 0.55) * head, y1 - std::sin(a - 0.55) * head);
  cairo_line_to(cr, x1 - std::cos(a + 0.55) * head, y1 - std::sin(a + 0.55) * head);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// An arc of a circle ending in an arrowhead, from angle a0 to a1 (radians, clockwise when a1 > a0).
void ArcArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1, double width, const Rgba& color) {
  SetColor(cr, color);
  cairo_set_line_width(cr, width);
  // Shortens the arc by the angle that covers 0.9 × width of arc length, taken against the
  // direction of travel, so the stroke ends under the head. For example, width 4 on radius 20
  // gives 0.18 rad.
  const double back = (a1 > a0 ? -1 : 1) * width * 0.9 / r;
  // cairo_arc runs through increasing angles and cairo_arc_negative through decreasing ones. The
  // second is needed for undo, whose end angle is below its start.
  if (a1 > a0) cairo_arc(cr, cx, cy, r, a0, a1 + back);
  else cairo_arc_negative(cr, cx, cy, r, a0, a1 + back);
  cairo_stroke(cr);
  const double ex = cx + std::cos(a1) * r, ey = cy + std::sin(a1) * r;
  // The tangent points along the direction of travel at the arc's end. The tip sits 0.7 head ahead
  // of the end point, and the two back corners sit 2.2 rad either side of the tangent at 0.8 head.
  const double tangent = a1 + (a1 > a0 ? M_PI / 2 : -M_PI / 2), head = width * 2.1;
  cairo_move_to(cr, ex + std::cos(tangent) * head * 0.7, ey + std::sin(tangent) * head * 0.7);
  cairo_line_to(cr, ex + std::cos(tangent + 2.2) * head * 0.8, ey + std::sin(tangent + 2.2) * head * 0.8);
  cairo_line_to(cr, ex + std::cos(tangent - 2.2) * head * 0.8, ey + std::sin(tangent - 2.2) * head * 0.8);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// roundbutton <rect> <fill> <icon> ["text" in place of the icon]
void PaintRoundButton(Canvas& c, const Command& k) {
  // Leaves a margin of at least 1.5 px, or side/40 on larger buttons. Side 120 gives r = 60 − 3 =
  // 57, and side 40 gives r = 20 − 1.5 = 18.5.
  const double r = k.side() / 2 - std::max(1.5, k.side() / 40);
  RoundButton(c.cr(), k.cx(), k.cy(), r, k.Color(0, kRed));
  // A third argument replaces the icon with text. The icon word still fills index 1, so the text
  // is read from Word(2).
  if (k.args.size() > 2) {
    TextStyle style{r * 1.05, kWhite, kInk.WithAlpha(0.55), r / 14, Align::kCenter, true};
    // The text box is 2r wide and 1.2r tall, with its top 0.62r above the centre, so it straddles
    // the face.
    DrawText(c, k.Word(2), k.cx() - r, k.cy() - r * 0.62, 2 * r, r * 1.2, style);
  } else {
    // With no icon word the button shows "play", at 1.15 × r so that it fits inside the 0.84r face
    // that RoundButton paints.
    Icon(c, k.Word(1, "play"), k.cx(), k.cy(), r * 1.15, kWhite);
  }
}

// icon <rect> <name> <colour>
void PaintIcon(Canvas& c, const Command& k) { Icon(c, k.Word(0, "play"), k.cx(), k.cy(), k.side(), k.Color(1, kWhite)); }

// banner <rect> <fill> "<text>": a tall hanging banner with its word set letter under letter.
void PaintBanner(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba fill = k.Color(0, kRed);
  // notch is the depth of the V cut into the banner's foot. A width of 100 gives a notch of 32.
  const double line = 4, notch = k.w * 0.32;
  // The rod it hangs from.
  RoundedRect(cr, k.x + 2, k.y + 2, k.w - 4, 18, 9);
  FillShadedAndStroke(cr, k.y, k.y + 20, kWood, kInk, 3);
  // The body starts at y + 14, inside the rod's span of y + 2 to y + 20, so no gap shows between
  // them.
  cairo_move_to(cr, k.x + 12, k.y + 14);
  cairo_line_to(cr, k.x + k.w - 12, k.y + 14);
  cairo_line_to(cr, k.x + k.w - 12, k.y + k.h - 6);
  cairo_line_to(cr, k.cx(), k.y + k.h - 6 - notch);
  cairo_line_to(cr, k.x + 12, k.y + k.h - 6);
  cairo_close_path(cr);
  FillShadedAndStroke(cr, k.y, k.y + k.h, fill, kInk, line);
  // A gold line inside the edge.
  cairo_move_to(cr, k.x + 22, k.y + 26);
  cairo_line_to(cr, k.x + k.w - 22, k.y + 26);
  cairo_line_to(cr, k.x + k.w - 22, k.y + k.h - 26);
  cairo_line_to(cr, k.cx(), k.y + k.h - 22 - notch);
  cairo_line_to(cr, k.x + 22, k.y + k.h - 26);
  cairo_close_path(cr);
  SetColor(cr, kBrass);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The rod is painted again after the body so that it lies on top and covers the body's upper
  // end.
  RoundedRect(cr, k.x + 2, k.y + 2, k.w - 4, 18, 9);
  FillShadedAndStroke(cr, k.y, k.y + 20, kWood, kInk, 3);
  const std::string text = k.Word(1);
  const double top = k.y + 40, bottom = k.y + k.h - notch - 30;
  // Each byte of the text gets one equal row between top and bottom. The max of 1 keeps an empty
  // word from dividing by zero, and the loop then draws nothing. For example, h 400 with notch 32
  // leaves 298 px, so five letters get rows of 59.6.
  const double step = (bottom - top) / std::max<size_t>(1, text.size());
  // Glyph size is the smaller of 95% of a row and 55% of the width. In the example above that is
  // min(56.6, 55) = 55 for w 100.
  TextStyle style{std::min(step * 0.95, k.w * 0.55), kWhite, kInk.WithAlpha(0.6), 3, Align::kCenter, true};
  for (size_t i = 0; i < text.size(); ++i)
    DrawText(c, text.substr(i, 1), k.x, top + step * i, k.w, step, style);
}

// plate <rect> <fill> [edge]: a dark rounded plate with a gold rim for text the game draws in white.
void PaintPlate(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba fill = k.Color(0, kNavy), edge = k.Color(1, kBrass);
  // The corner radius follows the height but is capped at 24. h 48 gives 20, and h 120 gives 24.
  const double r = std::min(k.h / 2.4, 24.0);
  RoundedRect(cr, k.x + 2, k.y + 2, k.w - 4, k.h - 4, r);
  VerticalGradient(cr, k.y, k.y + k.h, fill.Shade(0.12), fill.Shade(-0.15));
  cairo_fill_preserve(cr);
  // The outline takes the fill's alpha, so a translucent plate also gets a translucent outline.
  SetColor(cr, kInk.WithAlpha(fill.a));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The rim is inset 4 px more and its radius is cut by 4 to stay concentric with the outer edge,
  // clamped at zero for small plates.
  RoundedRect(cr, k.x + 6, k.y + 6, k.w - 12, k.h - 12, std::max(0.0, r - 4));
  SetColor(cr, edge.WithAlpha(edge.a * 0.9));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// slot <rect>: a sunken well a piece rests in.
void PaintSlot(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  RoundedRect(cr, k.x + 2, k.y + 2, k.w - 4, k.h - 4, 12);
  // The gradient runs from darker at the top to lighter at the bottom, which reads as a hollow.
  VerticalGradient(cr, k.y, k.y + k.h, Hex(0x00000040), Hex(0x00000018));
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x6E4526C0));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // A pale line along the inner bottom edge acts as the lip catching light.
  cairo_move_to(cr, k.x + 12, k.y + k.h - 3);
  cairo_line_to(cr, k.x + k.w - 12, k.y + k.h - 3);
  SetColor(cr, Hex(0xFFFFFF70));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// track <rect>: a slider groove with tick marks.
void PaintTrack(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const double mid = k.cy();
  RoundedRect(cr, k.x + 6, mid - 7, k.w - 12, 14, 7);
  VerticalGradient(cr, mid - 7, mid + 7, Hex(0x4A3A30FF), Hex(0x7A6A5CFF));
  cairo_fill_preserve(cr);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  SetColor(cr, kInk.WithAlpha(0.5));
  // Eleven ticks spread evenly over w − 28. Ticks 0, 5 and 10 reach 22 px below the groove's
  // centre, and the rest reach 17. A width of 228 spaces them 20 px apart.
  for (int i = 0; i <= 10; ++i) {
    const double x = k.x + 14 + (k.w - 28) * i / 10.0;
    cairo_move_to(cr, x, mid + 12);
    cairo_line_to(cr, x, mid + (i % 5 == 0 ? 22 : 17));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

// knob <rect> <colour>: a slider handle.
void PaintKnob(Canvas& c, const Command& k) {
  RoundedRect(c.cr(), k.x + 2, k.y + 2, k.w - 4, k.h - 4, k.w / 3);
  FillShadedAndStroke(c.cr(), k.y, k.y + k.h, k.Color(0, kBrass), kInk, 2.5);
  // Three grip lines at cy − 6, cy and cy + 6 gather on one path, and a single stroke after the
  // loop draws them together.
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(c.cr(), k.x + 8, k.cy() + i * 6);
    cairo_line_to(c.cr(), k.x + k.w - 8, k.cy() + i * 6);
  }
  SetColor(c.cr(), kInk.WithAlpha(0.45));
  cairo_set_line_width(c.cr(), 1.5);
  cairo_stroke(c.cr());
}

// screen <rect> <scale 0..1> "<caption>" [caption colour]: a small window picture for a window-size choice.
void PaintScreenChoice(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  // The scale defaults to 1. The picture's width is that fraction of the rectangle's width less
  // 20, and its height follows at 16:9.
  const double s = k.Num(0, 1), w = (k.w - 20) * s, h = w * 9 / 16;
  // The offset is half the height a full-scale picture would have beyond this one, so every scale
  // is centred on the same line. For example, w 220 and s 0.5 give a picture 100 wide, 56.25 tall,
  // offset by (200 − 100) × 9/32 = 28.125.
  const double x = k.cx() - w / 2, y = k.y + 14 + (k.w - 20 - w) * 9 / 32;
  RoundedRect(cr, x, y, w, h, 4);
  FillShadedAndStroke(cr, y, y + h, Hex(0x8CC4E8FF), kInk, 2.5);
  // The title bar takes 18% of the picture's height but never less than 4 px.
  cairo_rectangle(cr, x, y, w, std::max(4.0, h * 0.18));
  SetColor(cr, kNavy);
  cairo_fill(cr);
  TextStyle style{20, k.Color(2, kWhite), Rgba{0, 0, 0, 0}, 0, Align::kCenter, false};
  // The caption comes from Word(1), and its optional colour from index 2. It sits in a 28 px band
  // 34 px above the bottom.
  DrawText(c, k.Word(1), k.x, k.y + k.h - 34, k.w, 28, style);
}

// frame <rect> <colour> <width>: a rounded outline only, as the choice marker.
void PaintFrame(Canvas& c, const Command& k) {
  // The width defaults to 5. Insetting by one width keeps the dark under-stroke, which is twice as
  // wide, inside the rectangle.
  const double line = k.Num(1, 5);
  RoundedRect(c.cr(), k.x + line, k.y + line, k.w - 2 * line, k.h - 2 * line, 12);
  SetColor(c.cr(), kInk.WithAlpha(0.5));
  cairo_set_line_width(c.cr(), line * 2);
  // The path is kept so that the coloured stroke lies centred on the dark one. This leaves a dark
  // edge of half a width on each side.
  cairo_stroke_preserve(c.cr());
  SetColor(c.cr(), k.Color(0, kYellow));
  cairo_set_line_width(c.cr(), line);
  cairo_stroke(c.cr());
}

// pointer <rect>: the mouse pointer, dark with a white rim so it shows on light and dark alike; its tip at
// the rectangle's corner plus (3, 3).
void PaintPointer(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  // The outline is laid out on a 46-unit square, so s scales it to the rectangle's side, including
  // the 3-unit white rim.
  const double x = k.x + 3, y = k.y + 3, s = k.side() / 46.0;
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x, y + 32 * s);
  cairo_line_to(cr, x + 8 * s, y + 25 * s);
  cairo_line_to(cr, x + 14 * s, y + 37 * s);
  cairo_line_to(cr, x + 20 * s, y + 34 * s);
  cairo_line_to(cr, x + 14 * s, y + 23 * s);
  cairo_line_to(cr, x + 24 * s, y + 22 * s);
  cairo_close_path(cr);
  FillAndStroke(cr, kInk, kWhite, 3 * s);
}

// window <rect> <fill>: the talk's message window: a translucent band with a gold rule and rounded ends.
void PaintWindow(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  const Rgba fill = k.Color(0, Hex(0x202840E0));
  // The band starts 30 px below the rectangle's top and ends 6 px above its bottom, and the
  // gradient is laid over that same span.
  RoundedRect(cr, k.x + 8, k.y + 30, k.w - 16, k.h - 36, 22);
  VerticalGradient(cr, k.y + 30, k.y + k.h, fill.Shade(0.1), fill.Shade(-0.2));
  cairo_fill_preserve(cr);
  SetColor(cr, kInk.WithAlpha(0.9));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The gold rule sits 8 px inside the band's edge, with its corners narrowed from 22 to 16.
  RoundedRect(cr, k.x + 16, k.y + 38, k.w - 32, k.h - 52, 16);
  SetColor(cr, kBrass.WithAlpha(0.75));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// tooltip <rect>: a dark rounded box with a brass rim for white text. Its rounding and rim stay within 12
// pixels of the edges and the rest is flat, so the game can stretch it from 16-pixel corners to any size.
void PaintTooltip(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  RoundedRect(cr, k.x + 1, k.y + 1, k.w - 2, k.h - 2, 11);
  SetColor(cr, Hex(0x1E2438EE));
  cairo_fill_preserve(cr);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The outer shape is inset 1 with radius 11, and the rim is inset 4 with radius 8. Both curves
  // end exactly 12 px from each edge, which matches the stretch margin.
  RoundedRect(cr, k.x + 4, k.y + 4, k.w - 8, k.h - 8, 8);
  SetColor(cr, kBrass.WithAlpha(0.85));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// steps <rect> <up|down> <colour>: the backlog's arrow, a rounded triangle.
void PaintSteps(Canvas& c, const Command& k) {
  cairo_t* cr = c.cr();
  // Any word other than "up", including "down", draws the arrow pointing down.
  const bool up = k.Word(0, "up") == "up";
  // The tip comes to 4 px from its edge and the base stays 6 px from the opposite one.
  const double tipY = up ? k.y + 4 : k.y + k.h - 4, baseY = up ? k.y + k.h - 6 : k.y + 6;
  cairo_move_to(cr, k.cx(), tipY);
  cairo_line_to(cr, k.x + k.w - 6, baseY);
  cairo_line_to(cr, k.x + 6, baseY);
  cairo_close_path(cr);
  FillAndStroke(cr, k.Color(1, kBrass), kInk, 3);
}

}  // namespace

// Paints in layers, each covering the last: a shadow offset down and to the right, a dark disc of
// radius r with an outline, a lighter face of 0.84r raised by 0.04r, and a translucent highlight.
void RoundButton(cairo_t* cr, double cx, double cy, double r, const Rgba& fill) {
  // A soft drop shadow, the rim, then the face.
  SoftGlow(cr, cx + r * 0.05, cy + r * 0.12, r * 1.08, r * 1.08, Hex(0x00000050));
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  VerticalGradient(cr, cy - r, cy + r, fill.Shade(-0.1), fill.Shade(-0.45));
  cairo_fill_preserve(cr);
  SetColor(cr, kInk);
  // The outline grows with the button but is never thinner than 2 px.
  cairo_set_line_width(cr, std::max(2.0, r / 18));
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy - r * 0.04, r * 0.84, 0, 2 * M_PI);
  VerticalGradient(cr, cy - r, cy + r, fill.Shade(0.35), fill);
  cairo_fill(cr);
  // A highlight across the top.
  cairo_save(cr);
  // The unit circle is built under a scale, which turns it into an ellipse 0.55r wide and 0.22r
  // tall. cairo_restore undoes the scale but keeps the path, because the path is not part of the
  // saved state.
  cairo_translate(cr, cx, cy - r * 0.45);
  cairo_scale(cr, r * 0.55, r * 0.22);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, Hex(0xFFFFFF40));
  cairo_fill(cr);
}

void Icon(Canvas& canvas, const std::string& name, double cx, double cy, double size, const Rgba& color) {
  cairo_t* cr = canvas.cr();
  // s is half the icon's size, and w is the stroke width, at least 2 px. A name that matches no
  // branch draws nothing.
  const double s = size / 2, w = std::max(2.0, size / 9);
  // Saving here keeps the line widths and the cog's fill rule from reaching the caller, and
  // cairo_restore at the end undoes them.
  cairo_save(cr);
  SetColor(cr, color);
  cairo_set_line_width(cr, w);
  if (name == "play") {
    cairo_move_to(cr, cx - s * 0.4, cy - s * 0.6);
    cairo_line_to(cr, cx + s * 0.62, cy);
    cairo_line_to(cr, cx - s * 0.4, cy + s * 0.6);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else if (name == "undo") {
    // The angle falls from 0.5π to −1.15π, so the arrow runs anticlockwise on screen, while
    // restart's rising angles run clockwise.
    ArcArrow(cr, cx + s * 0.05, cy + s * 0.08, s * 0.5, 0.5 * M_PI, -1.15 * M_PI, w, color);
  } else if (name == "restart") {
    ArcArrow(cr, cx, cy, s * 0.52, -0.35 * M_PI, 1.25 * M_PI, w, color);
  } else if (name == "map") {
    // A folded map with a pin.
    cairo_move_to(cr, cx - s * 0.7, cy - s * 0.4);
    cairo_line_to(cr, cx - s * 0.25, cy - s * 0.55);
    cairo_line_to(cr, cx + s * 0.25, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.7, cy - s * 0.55);
    cairo_line_to(cr, cx + s * 0.7, cy + s * 0.5);
    cairo_line_to(cr, cx + s * 0.25, cy + s * 0.65);
    cairo_line_to(cr, cx - s * 0.25, cy + s * 0.5);
    cairo_line_to(cr, cx - s * 0.7, cy + s * 0.65);
    cairo_close_path(cr);
    cairo_set_line_width(cr, w * 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - s * 0.25, cy - s * 0.55);
    cairo_line_to(cr, cx - s * 0.25, cy + s * 0.5);
    cairo_move_to(cr, cx + s * 0.25, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.25, cy + s * 0.65);
    cairo_set_line_width(cr, w * 0.5);
    cairo_stroke(cr);
  } else if (name == "cog") {
    CogPath(cr, cx, cy, s * 0.78, s * 0.58, 8, s * 0.24);
    // The even-odd rule leaves any inner loop that CogPath adds empty, rather than filling it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
  } else if (name == "back") {
    Arrow(cr, cx + s * 0.6, cy, cx - s * 0.65, cy, w * 1.1, color);
  } else if (name == "plus" || name == "minus") {
    cairo_set_line_width(cr, w * 1.3);
    cairo_move_to(cr, cx - s * 0.5, cy);
    cairo_line_to(cr, cx + s * 0.5, cy);
    if (name == "plus") {
      cairo_move_to(cr, cx, cy - s * 0.5);
      cairo_line_to(cr, cx, cy + s * 0.5);
    }
    cairo_stroke(cr);
  } else if (name == "music") {
    cairo_arc(cr, cx - s * 0.3, cy + s * 0.45, s * 0.22, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + s * 0.42, cy + s * 0.3, s * 0.22, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, cx - s * 0.1, cy + s * 0.45);
    cairo_line_to(cr, cx - s * 0.1, cy - s * 0.55);
    cairo_line_to(cr, cx + s * 0.62, cy - s * 0.7);
    cairo_line_to(cr, cx + s * 0.62, cy + s * 0.3);
    cairo_stroke(cr);
  } else if (name == "speaker") {
    cairo_move_to(cr, cx - s * 0.7, cy - s * 0.22);
    cairo_line_to(cr, cx - s * 0.35, cy - s * 0.22);
    cairo_line_to(cr, cx + s * 0.05, cy - s * 0.6);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.6);
    cairo_line_to(cr, cx - s * 0.35, cy + s * 0.22);
    cairo_line_to(cr, cx - s * 0.7, cy + s * 0.22);
    cairo_close_path(cr);
    cairo_fill(cr);
    for (int i = 1; i <= 2; ++i) {
      // Two sound arcs of radius 0.5s and 0.75s, each spanning ±0.3π about the cone's tip.
      cairo_arc(cr, cx + s * 0.05, cy, s * (0.25 + 0.25 * i), -0.3 * M_PI, 0.3 * M_PI);
      cairo_stroke(cr);
    }
  } else if (name == "window") {
    RoundedRect(cr, cx - s * 0.7, cy - s * 0.5, s * 1.4, s * 1.0, s * 0.1);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - s * 0.7, cy - s * 0.5, s * 1.4, s * 0.25);
    cairo_fill(cr);
  } else if (name == "check") {
    cairo_set_line_width(cr, w * 1.3);
    cairo_move_to(cr, cx - s * 0.5, cy);
    cairo_line_to(cr, cx - s * 0.12, cy + s * 0.4);
    cairo_line_to(cr, cx + s * 0.55, cy - s * 0.45);
    cairo_stroke(cr);
  } else if (name == "cross") {
    cairo_set_line_width(cr, w * 1.3);
    cairo_move_to(cr, cx - s * 0.45, cy - s * 0.45);
    cairo_line_to(cr, cx + s * 0.45, cy + s * 0.45);
    cairo_move_to(cr, cx + s * 0.45, cy - s * 0.45);
    cairo_line_to(cr, cx - s * 0.45, cy + s * 0.45);
    cairo_stroke(cr);
  } else if (name == "click") {
    // A pointer with three strokes of a click above its tip.
    const double x = cx - s * 0.2, y = cy - s * 0.15, k = s / 28;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + 34 * k);
    cairo_line_to(cr, x + 9 * k, y + 26 * k);
    cairo_line_to(cr, x + 15 * k, y + 39 * k);
    cairo_line_to(cr, x + 21 * k, y + 36 * k);
    cairo_line_to(cr, x + 15 * k, y + 24 * k);
    cairo_line_to(cr, x + 26 * k, y + 23 * k);
    cairo_close_path(cr);
    cairo_fill_preserve(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, w * 0.5);
    cairo_stroke(cr);
    SetColor(cr, color);
    cairo_set_line_width(cr, w * 0.8);
    for (int i = -1; i <= 1; ++i) {
      // Three rays fan out at straight up and 0.75 rad to either side, from 0.3s to 0.6s away from
      // the tip.
      const double a = -M_PI / 2 + i * 0.75;
      cairo_move_to(cr, x + std::cos(a) * s * 0.3, y + std::sin(a) * s * 0.3);
      cairo_line_to(cr, x + std::cos(a) * s * 0.6, y + std::sin(a) * s * 0.6);
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Maps each command word to its painter. Assigning a key that is already present replaces its
// painter, so a later call that uses the same word takes over.
void AddInterfacePainters(PainterTable& table) {
  table["roundbutton"] = PaintRoundButton;
  table["icon"] = PaintIcon;
  table["banner"] = PaintBanner;
  table["plate"] = PaintPlate;
  table["slot"] = PaintSlot;
  table["track"] = PaintTrack;
  table["knob"] = PaintKnob;
  table["screen"] = PaintScreenChoice;
  table["frame"] = PaintFrame;
  table["pointer"] = PaintPointer;
  table["window"] = PaintWindow;
  table["tooltip"] = PaintTooltip;
  table["steps"] = PaintSteps;
}

}  // namespace imagegen
