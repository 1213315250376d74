// The visible piece of a cell sprite once its clip fractions are applied: for a cell of a sheet table, and for
// a whole image drawn as a cell. The draw queue places what these return.
#pragma once

#include <algorithm>

#include "engine/dot_tables.h"
#include "engine/draw_queue.h"

// The w x h source rectangle at (x, y) of the image, which sits at (offsetX, offsetY) in the cell's frame;
// nothing is drawn when w or h is 0 or less.
struct CellPiece {
  int x, y, w, h;
  int offsetX, offsetY;
};

inline bool HasClip(const SheetCellBody& body) {
  return body.ClipLeft > 0 || body.ClipTop > 0 || body.ClipRight < 1 || body.ClipBottom < 1;
}

// The cell's rectangle less the columns and rows left of and above the clip edges (taken from the untrimmed
// frame, truncated); the width and height are then capped by the right and bottom clip edges themselves, not
// by their distance from the rectangle (deliberate: cells have always been cut so).
inline CellPiece ClipSheetCell(const stSpriteCell& cell, const SheetCellBody& body) {
  CellPiece piece{cell.X, cell.Y, cell.Width, cell.Height, cell.OffsetX, cell.OffsetY};
  if (HasClip(body)) {
    const int fw = cell.FrameWidth, fh = cell.FrameHeight;
    const int l = int(body.ClipLeft * fw), t = int(body.ClipTop * fh);
    const int r = int(body.ClipRight * fw), b = int(body.ClipBottom * fh);
    const int dx = piece.offsetX - l, dy = piece.offsetY - t;
    if (dx < 0) { piece.x -= dx; piece.w += dx; piece.offsetX = 0; } else { piece.offsetX = dx; }
    if (dy < 0) { piece.y -= dy; piece.h += dy; piece.offsetY = 0; } else { piece.offsetY = dy; }
    piece.w = std::min(piece.w, r);
    piece.h = std::min(piece.h, b);
  }
  return piece;
}

// A whole fw x fh image as a cell: the part between the clip edges, kept within the image.
inline CellPiece ClipUncutCell(int fw, int fh, const SheetCellBody& body) {
  CellPiece piece{0, 0, fw, fh, 0, 0};
  if (HasClip(body)) {
    piece.x = piece.offsetX = std::max(0, int(body.ClipLeft * fw));
    piece.y = piece.offsetY = std::max(0, int(body.ClipTop * fh));
    piece.w = std::min(fw, int(body.ClipRight * fw)) - piece.x;
    piece.h = std::min(fh, int(body.ClipBottom * fh)) - piece.y;
  }
  return piece;
}
