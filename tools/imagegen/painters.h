// Painters: each draws one kind of picture into a rectangle of the canvas, from the words after the
// rectangle on its description line. The description says where; the painter says what it looks like.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/imagegen/canvas.h"

namespace imagegen {

// One line of the description: `<painter> <x> <y> <w> <h> <arguments...>`, an argument being a word or a
// "quoted text".
struct Command {
  std::string painter;
  double x = 0, y = 0, w = 0, h = 0;
  std::vector<std::string> args;

  // The argument at i as a colour, number or word; the fallback when it is missing or malformed.
  Rgba Color(size_t i, const Rgba& fallback) const;
  double Num(size_t i, double fallback) const;
  std::string Word(size_t i, const std::string& fallback = "") const;
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
  double side() const { return w < h ? w : h; }
};

using Painter = void (*)(Canvas&, const Command&);
using PainterTable = std::map<std::string, Painter>;

// Each file of painters adds its own to the table.
void AddShapePainters(PainterTable& table);
void AddInterfacePainters(PainterTable& table);
void AddBoardPainters(PainterTable& table);
void AddPiecePainters(PainterTable& table);
void AddFigurePainters(PainterTable& table);
void AddScenePainters(PainterTable& table);
void AddEffectPainters(PainterTable& table);

// Shared pieces of drawing that more than one painter file uses.
// A round button face: shaded disc in `fill` with a rim, at (cx, cy) of radius r.
void RoundButton(cairo_t* cr, double cx, double cy, double r, const Rgba& fill);
// A named white icon centred at (cx, cy) within a square of `size`: play, undo, restart, map, cog, back,
// plus, minus, music, bell, window, hand, check, cross.
void Icon(Canvas& canvas, const std::string& name, double cx, double cy, double size, const Rgba& color);
// A fluffy cloud filling the ellipse of the box.
void Cloud(cairo_t* cr, double x, double y, double w, double h, const Rgba& color, int seed);
// The wind-up robot in a square of `size`; facing 0 right, 1 down (towards the viewer), 2 left, 3 up.
void Robot(cairo_t* cr, double cx, double cy, double size, int facing, const Rgba& body);
// An onigiri centred in a square of `size`.
void Onigiri(cairo_t* cr, double cx, double cy, double size);

}  // namespace imagegen
