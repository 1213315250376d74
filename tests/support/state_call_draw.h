// The draw queue as it was drawn before sprites reached the kit as records, kept for tests that compare
// pixels: the commands themselves stable-sorted, then each drawn by the four state calls (filter, blend mode,
// brightness, depth) and kit::DrawImageRectQuad, the kit resolving image and blend for every sprite. A cell's
// clip is the engine's own (cell_clip.h), which the draw execution test pins to fixed rectangles.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/angles_random.h"
#include "engine/cell_clip.h"
#include "engine/dot_tables.h"
#include "engine/draw_queue.h"
#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "kit/dx_graphics.h"
#include "kit/testing/draw_log.h"
#include "kit/testing/pixels.h"

namespace testsupport::state_calls {

// Corners of one quad in game units, kept around an origin that the callers put at the image or
// frame centre until DrawQuad moves them onto the screen.
struct Corners {
  float x[4], y[4];  // top-left, top-right, bottom-right, bottom-left
};

// Corners of an unrotated rectangle in the order the struct lists: edges left -8, top -4, right 8,
// bottom 4 give x {-8, 8, 8, -8} and y {-4, -4, 4, 4}.
inline Corners FromEdges(float left, float top, float right, float bottom) {
  return Corners{{left, right, right, left}, {top, top, bottom, bottom}};
}

// Mirrors by negating the edges around the origin. Flip 1 turns left -8 and right 8 into 8 and -8,
// so the corner listed first now lies on the right. Flip 2 does the same vertically, 3 does both,
// and any other value changes nothing.
inline void ApplyFlip(float& left, float& top, float& right, float& bottom, int flip) {
  if (flip == 1 || flip == 3) { left = -left; right = -right; }
  if (flip == 2 || flip == 3) { top = -top; bottom = -bottom; }
}

// Turns every corner about the origin by angle in Sin16's units, with Sin16 at angle + 16384 used
// as the cosine. Callers run it after flip and scale and before the move onto the screen, so a
// sprite turns about its own centre.
inline void Rotate(Corners& c, int angle) {
  const float s = Sin16(angle), co = Sin16(angle + 16384);
  for (int i = 0; i < 4; ++i) {
    const float x = c.x[i], y = c.y[i];
    c.x[i] = x * co - y * s;
    c.y[i] = x * s + y * co;
  }
}

// Source -1 means no image, so nothing is drawn. Each corner is moved by (dx, dy) in game units,
// then scaled and letterboxed: with x -8, dx 100, factor 2 and letterbox 40, the screen x is (-8 +
// 100) * 2 + 40 = 224.
inline void DrawQuad(Corners c, float dx, float dy, int source, int sx, int sy, int sw, int sh) {
  if (source == -1) return;
  const float k = float(g_RenderWidthFactor * g_ScreenScale);
  for (int i = 0; i < 4; ++i) {
    c.x[i] = (c.x[i] + dx) * k + g_LetterboxX;
    c.y[i] = (c.y[i] + dy) * k + g_LetterboxY;
  }
  kit::DrawImageRectQuad(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3], source, sx, sy, sw, sh);
}

// Draws Source from the set's first handle, stretched to Destination. The edges come from the
// source size around the centre, the scale factors map them to the destination size, and the
// centre goes to the destination's middle. A 32-wide source with destination x 10 and width 64
// gives scaleX 2, edges -32 and 32, and midX 10 + 2 * 16 = 42.
inline void WholeImage(const stDrawCommand& command) {
  const WholeImageBody& body = command.Image;
  if (command.ImageSet->Handles.empty()) return;
  const float w = body.Source.w, h = body.Source.h;
  float left = -w / 2, right = w - w / 2, top = -h / 2, bottom = h - h / 2;
  ApplyFlip(left, top, right, bottom, body.Flip);
  const double scaleX = double(body.Destination.w) / w, scaleY = double(body.Destination.h) / h;
  Corners c = FromEdges(float(left * scaleX), float(top * scaleY), float(right * scaleX), float(bottom * scaleY));
  if (body.Angle != 0) Rotate(c, body.Angle);
  const float midX = float(body.Destination.x + scaleX * w / 2);
  const float midY = float(body.Destination.y + scaleY * h / 2);
  DrawQuad(c, midX, midY, command.ImageSet->Handles[0], int(body.Source.x), int(body.Source.y), int(body.Source.w),
           int(body.Source.h));
}

// Places a piece cut from an fw by fh frame at its offset (ox, oy), measured from the frame's
// centre. A 64x48 frame with offset (8, 4) and a 20x10 piece gives edges -24, -20, -4 and -10.
// Flip, scale and rotation then act about that centre. Centered means X and Y name the frame's
// centre; otherwise they name its top-left, so half the scaled frame is added.
inline void DrawCellPiece(const SheetCellBody& body, int fw, int fh, int ox, int oy, int source, int x, int y, int w,
                      int h) {
  float left = ox - fw / 2.0f, top = oy - fh / 2.0f, right = left + w, bottom = top + h;
  ApplyFlip(left, top, right, bottom, body.Flip);
  Corners c = FromEdges(left * body.ScaleX, top * body.ScaleY, right * body.ScaleX, bottom * body.ScaleY);
  if (body.Angle != 0) Rotate(c, body.Angle);
  float dx = body.X, dy = body.Y;
  if (!body.Centered) { dx += body.ScaleX * fw / 2.0f; dy += body.ScaleY * fh / 2.0f; }
  DrawQuad(c, dx, dy, source, x, y, w, h);
}

// Used for a set with no cell table. The frame size is the size of the cell's own handle; a
// nonzero DxGetImageSize result draws nothing. ClipUncutCell cuts the visible piece, and the
// pixels come from the set's first handle at the piece's source rectangle. SheetCell, the only
// caller here, has already checked the cell index against Handles.
inline void UncutCell(const stDrawCommand& command) {
  const SheetCellBody& body = command.Cell;
  int fw = 0, fh = 0;
  if (DxGetImageSize(command.ImageSet->Handles[body.Cell], &fw, &fh) != 0) return;
  const CellPiece p = ClipUncutCell(fw, fh, body);
  if (p.w <= 0 || p.h <= 0) return;
  DrawCellPiece(body, fw, fh, p.offsetX, p.offsetY, command.ImageSet->Handles[0], p.x, p.y, p.w, p.h);
}

// The cell index is cast to unsigned, so a negative index fails the same bound as one that is too
// large. With a cell table, the frame size, sheet and clipping come from the table's entry and the
// pixels from Sources[cell.Sheet]. Empty pieces and unknown sheets draw nothing.
inline void SheetCell(const stDrawCommand& command) {
  const stImageSet& set = *command.ImageSet;
  const SheetCellBody& body = command.Cell;
  if (size_t(unsigned(body.Cell)) >= set.Handles.size()) return;
  if (!set.CellTable) return UncutCell(command);
  if (size_t(unsigned(body.Cell)) >= set.CellTable->Cells.size()) return;
  const stSpriteCell& cell = set.CellTable->Cells[body.Cell];
  const CellPiece p = ClipSheetCell(cell, body);
  if (p.w <= 0 || p.h <= 0 || cell.Sheet >= set.Sources.size()) return;
  DrawCellPiece(body, cell.FrameWidth, cell.FrameHeight, p.offsetX, p.offsetY, set.Sources[cell.Sheet], p.x, p.y, p.w,
                p.h);
}

// Draws nothing when the gauge is disabled or the set has no first image. The centre only gets the
// letterbox offset, without the render scale that DrawQuad applies. The kit receives the end
// percent before the source rectangle and the start percent after it.
inline void CircleGauge(const stDrawCommand& command) {
  const CircleGaugeBody& body = command.Gauge;
  const stImageSet& set = *command.ImageSet;
  if (!body.Enabled || set.Handles.empty() || set.Handles[0] == -1) return;
  kit::DrawImageRectCircleGauge(int(body.CenterX + g_LetterboxX), int(body.CenterY + g_LetterboxY), body.EndPercent,
                                set.Handles[0], int(body.Source.x), int(body.Source.y), int(body.Source.w),
                                int(body.Source.h), body.StartPercent, 1.0);
}

// Every command sets the filter, brightness and depth before drawing, so one sprite's state does
// not carry into the next. Blend is the exception: a negative kit mode leaves the previous
// command's blend, or Draw's alpha at 255, in place. Color holds the blend parameter in its top
// byte and the red, green and blue brightness below it. Priority 65535 gives depth 1.0 and
// priority 0 gives 0. A null image set changes no state, and unknown types set state but draw
// nothing.
inline void ExecuteCommand(const stDrawCommand& command) {
  if (!command.ImageSet) return;
  const stImageSet& set = *command.ImageSet;
  DxSetDrawFilter(set.Filter ? 1 : 0);
  const int mode = BlendKindToKitMode(set.BlendKind);
  if (mode >= 0) DxSetBlendMode(mode, int(command.Color >> 24));
  DxSetDrawBrightness(int(command.Color >> 16 & 0xFF), int(command.Color >> 8 & 0xFF), int(command.Color & 0xFF));
  DxSetDrawDepth(float(command.Priority / 65535.0));
  switch (command.Type) {
    case kDrawWholeImage: return WholeImage(command);
    case kDrawSheetCell: return SheetCell(command);
    case kDrawCircleGauge: return CircleGauge(command);
    default: return;
  }
}

// g_DrawQueue's commands (left as they are) drawn by state calls in the order of a stable sort of copies.
inline void ExecuteQueue() {
  // Works on a copy, so g_DrawQueue keeps its order for the record path.
  std::vector<stDrawCommand> sorted = g_DrawQueue;
  // Higher priority comes first. At equal priority, a command with TieFlag 0 goes before one with
  // a nonzero flag, and the stable sort keeps queue order among the rest. For example, priorities
  // 5, 9, 5 with flags 1, 0, 0 draw as the 9, then the third command, then the first.
  std::stable_sort(sorted.begin(), sorted.end(), [](const stDrawCommand& a, const stDrawCommand& b) {
    if (a.Priority != b.Priority) return a.Priority > b.Priority;
    return a.TieFlag == 0 && b.TieFlag != 0;
  });
  for (const stDrawCommand& command : sorted) ExecuteCommand(command);
}

struct Drawing {
  std::vector<uint32_t> pixels;
  std::vector<kit::testing::DrawCall> log;
};

// The queue drawn by `execute` over the back buffer cleared to black, from the same draw state each time.
inline Drawing Draw(void (*execute)()) {
  // Both runs start from the same target, a black back buffer and the same draw state, so only the
  // execute function differs between them.
  DxSetDrawTarget(kDxBackBuffer);
  DxSetClearColor(0, 0, 0, 0);
  DxClearDrawTarget(nullptr);
  DxSetBlendMode(kDxBlendAlpha, 255);
  DxSetDrawBrightness(255, 255, 255);
  DxSetDrawFilter(0);
  DxSetDrawDepth(0);
  // Logging starts after the clear, so the log holds only the calls that execute makes.
  kit::testing::StartDrawLog();
  execute();
  Drawing out;
  out.log = kit::testing::DrawLog();
  kit::testing::StopDrawLog();
  int width = 0, height = 0;
  // The back buffer's width and height are read but not used; the pixel counts are compared
  // instead.
  out.pixels = kit::testing::ReadBackBuffer(&width, &height);
  return out;
}

// Every recorded field must match, with corners and depth compared by exact float equality, so
// both paths must reach the same values bit for bit.
inline bool SameCall(const kit::testing::DrawCall& a, const kit::testing::DrawCall& b) {
  return a.op == b.op && a.handle == b.handle && std::equal(a.x, a.x + 4, b.x) && std::equal(a.y, a.y + 4, b.y) &&
         a.blendMode == b.blendMode && a.blendParam == b.blendParam && a.red == b.red && a.green == b.green &&
         a.blue == b.blue && a.filter == b.filter && a.depth == b.depth && a.color == b.color &&
         a.source == b.source && a.srcX == b.srcX && a.srcY == b.srcY && a.srcW == b.srcW && a.srcH == b.srcH &&
         a.filled == b.filled;
}

// g_DrawQueue sorted and drawn through the records (ExecuteDrawQueue) gives the draw log and the back buffer,
// pixel for pixel, that the state calls give.
inline void ExpectRecordsDrawAsStateCalls() {
  // Sorts g_DrawQueue in place before either drawing, so both drawings start from the sorted
  // queue; ExecuteQueue then sorts its own copy again.
  SortDrawQueue();
  const Drawing old = Draw(ExecuteQueue);
  const Drawing now = Draw(ExecuteDrawQueue);
  // An empty log would let the comparisons below pass without checking anything.
  ASSERT_FALSE(now.log.empty()) << "nothing drawn";
  ASSERT_EQ(now.log.size(), old.log.size());
  // Stops at the first differing call and prints both sides.
  for (size_t i = 0; i < old.log.size(); ++i)
    ASSERT_TRUE(SameCall(now.log[i], old.log[i]))
        << "call " << i << ":\n  records:     " << ::testing::PrintToString(now.log[i])
        << "\n  state calls: " << ::testing::PrintToString(old.log[i]);
  ASSERT_EQ(now.pixels.size(), old.pixels.size());
  size_t differing = 0, first = 0;
  // differing++ == 0 holds only at the first mismatch, so first keeps that pixel's index while the
  // loop counts all mismatches.
  for (size_t i = 0; i < old.pixels.size(); ++i)
    if (now.pixels[i] != old.pixels[i] && differing++ == 0) first = i;
  EXPECT_EQ(differing, 0u) << "first at pixel " << first;
}

}  // namespace testsupport::state_calls
