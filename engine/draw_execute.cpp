// Drawing one queued command: draw state from the image set and colour, then the sprite's four corners on
// the virtual screen (flip, scale, rotation about the sprite's middle), mapped into the window.
#include <algorithm>

#include "engine/angles_random.h"
#include "engine/dot_tables.h"
#include "engine/draw_queue.h"
#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "kit/dx_graphics.h"

namespace {

struct Corners {
  float x[4], y[4];  // top-left, top-right, bottom-right, bottom-left
};

Corners FromEdges(float left, float top, float right, float bottom) {
  return Corners{{left, right, right, left}, {top, top, bottom, bottom}};
}

void ApplyFlip(float& left, float& top, float& right, float& bottom, int flip) {
  if (flip == 1 || flip == 3) { left = -left; right = -right; }
  if (flip == 2 || flip == 3) { top = -top; bottom = -bottom; }
}

void Rotate(Corners& c, int angle) {
  const float s = Sin16(angle), co = Sin16(angle + 16384);
  for (int i = 0; i < 4; ++i) {
    const float x = c.x[i], y = c.y[i];
    c.x[i] = x * co - y * s;
    c.y[i] = x * s + y * co;
  }
}

// Offsets the corners by (dx, dy), maps them into the window and draws the rectangle of image `source`
// straight from its texture (no sub-image handle per sprite).
void DrawQuad(Corners c, float dx, float dy, int source, int sx, int sy, int sw, int sh) {
  if (source == -1) return;
  const float k = float(g_RenderWidthFactor * g_ScreenScale);
  for (int i = 0; i < 4; ++i) {
    c.x[i] = (c.x[i] + dx) * k + g_LetterboxX;
    c.y[i] = (c.y[i] + dy) * k + g_LetterboxY;
  }
  kit::DrawImageRectQuad(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3], source, sx, sy, sw, sh);
}

void ExecuteWholeImage(const stDrawCommand& command) {
  const WholeImageBody& body = command.Image;
  if (command.ImageSet->Handles.empty()) return;
  const float w = body.Source.w, h = body.Source.h;
  float left = -w / 2, right = w - w / 2, top = -h / 2, bottom = h - h / 2;
  ApplyFlip(left, top, right, bottom, body.Flip);
  const double scaleX = double(body.Destination.w) / w, scaleY = double(body.Destination.h) / h;
  Corners c = FromEdges(float(left * scaleX), float(top * scaleY), float(right * scaleX),
                        float(bottom * scaleY));
  if (body.Angle != 0) Rotate(c, body.Angle);
  const float midX = float(body.Destination.x + scaleX * w / 2);
  const float midY = float(body.Destination.y + scaleY * h / 2);
  DrawQuad(c, midX, midY, command.ImageSet->Handles[0], int(body.Source.x), int(body.Source.y),
           int(body.Source.w), int(body.Source.h));
}

// Draws the visible piece of a cell: the w x h source rectangle at (x, y) of image `source`, which sits at
// (ox, oy) in the cell's fw x fh frame; the frame is flipped, scaled and turned about its centre, which lands
// on the body's position (or the frame's top-left does, when the body is not centred).
void DrawCellPiece(const SheetCellBody& body, int fw, int fh, int ox, int oy, int source, int x, int y, int w,
                   int h) {
  float left = ox - fw / 2.0f, top = oy - fh / 2.0f, right = left + w, bottom = top + h;
  ApplyFlip(left, top, right, bottom, body.Flip);
  Corners c = FromEdges(left * body.ScaleX, top * body.ScaleY, right * body.ScaleX, bottom * body.ScaleY);
  if (body.Angle != 0) Rotate(c, body.Angle);
  float dx = body.X, dy = body.Y;
  if (!body.Centered) { dx += body.ScaleX * fw / 2.0f; dy += body.ScaleY * fh / 2.0f; }
  DrawQuad(c, dx, dy, source, x, y, w, h);
}

// A cell of a set without a cell table: the cell's whole image at the position, clipped by the fractions
// of its own size, scaled and placed like a sheet cell with no trim.
void ExecuteUncutCell(const stDrawCommand& command) {
  const SheetCellBody& body = command.Cell;
  int fw = 0, fh = 0;
  if (DxGetImageSize(command.ImageSet->Handles[body.Cell], &fw, &fh) != 0) return;
  int x = 0, y = 0, w = fw, h = fh;
  if (body.ClipLeft > 0 || body.ClipTop > 0 || body.ClipRight < 1 || body.ClipBottom < 1) {
    x = std::max(0, int(body.ClipLeft * fw));
    y = std::max(0, int(body.ClipTop * fh));
    w = std::min(fw, int(body.ClipRight * fw)) - x;
    h = std::min(fh, int(body.ClipBottom * fh)) - y;
  }
  if (w <= 0 || h <= 0) return;
  DrawCellPiece(body, fw, fh, x, y, command.ImageSet->Handles[0], x, y, w, h);
}

void ExecuteSheetCell(const stDrawCommand& command) {
  const stImageSet& set = *command.ImageSet;
  const SheetCellBody& body = command.Cell;
  if (size_t(unsigned(body.Cell)) >= set.Handles.size()) return;
  if (!set.CellTable) return ExecuteUncutCell(command);
  if (size_t(unsigned(body.Cell)) >= set.CellTable->Cells.size()) return;
  const stSpriteCell& cell = set.CellTable->Cells[body.Cell];
  int x = cell.X, y = cell.Y, w = cell.Width, h = cell.Height, ox = cell.OffsetX, oy = cell.OffsetY;
  const int fw = cell.FrameWidth, fh = cell.FrameHeight;
  if (body.ClipLeft > 0 || body.ClipTop > 0 || body.ClipRight < 1 || body.ClipBottom < 1) {
    const int l = int(body.ClipLeft * fw), t = int(body.ClipTop * fh);
    const int r = int(body.ClipRight * fw), b = int(body.ClipBottom * fh);
    const int dx = ox - l, dy = oy - t;
    if (dx < 0) { x -= dx; w += dx; ox = 0; } else { ox = dx; }
    if (dy < 0) { y -= dy; h += dy; oy = 0; } else { oy = dy; }
    w = std::min(w, r);
    h = std::min(h, b);
  }
  // Clipped away entirely, or a sheet the set does not hold.
  if (w <= 0 || h <= 0 || cell.Sheet >= set.Sources.size()) return;
  DrawCellPiece(body, fw, fh, ox, oy, set.Sources[cell.Sheet], x, y, w, h);
}

// Positions are window pixels offset by the letterbox only: gauges are not scaled.
void ExecuteCircleGauge(const stDrawCommand& command) {
  const CircleGaugeBody& body = command.Gauge;
  const stImageSet& set = *command.ImageSet;
  if (!body.Enabled || set.Handles.empty() || set.Handles[0] == -1) return;
  kit::DrawImageRectCircleGauge(int(body.CenterX + g_LetterboxX), int(body.CenterY + g_LetterboxY), body.EndPercent,
                                set.Handles[0], int(body.Source.x), int(body.Source.y), int(body.Source.w),
                                int(body.Source.h), body.StartPercent, 1.0);
}

}  // namespace

void ExecuteDrawCommand(const stDrawCommand& command) {
  if (!command.ImageSet) return;
  const stImageSet& set = *command.ImageSet;
  DxSetDrawFilter(set.Filter ? 1 : 0);
  const int mode = BlendKindToKitMode(set.BlendKind);
  if (mode >= 0) DxSetBlendMode(mode, int(command.Color >> 24));
  DxSetDrawBrightness(int(command.Color >> 16 & 0xFF), int(command.Color >> 8 & 0xFF), int(command.Color & 0xFF));
  DxSetDrawDepth(float(command.Priority / 65535.0));
  switch (command.Type) {
    case kDrawWholeImage: return ExecuteWholeImage(command);
    case kDrawSheetCell: return ExecuteSheetCell(command);
    case kDrawCircleGauge: return ExecuteCircleGauge(command);
    default: return;
  }
}

void ExecuteDrawQueue() {
  kit::StartImageCache();
  for (const stDrawCommand& command : g_DrawQueue) ExecuteDrawCommand(command);
  kit::StopImageCache();
}
