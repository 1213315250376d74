// Frames and contact-sheet rows on the back buffer; see row_canvas.h.
#include "tools/effectgallery/row_canvas.h"

#include <string>

#include "engine/draw_queue.h"
#include "engine/font.h"
#include "kit/dx_graphics.h"
#include "kit/testing/direct_draw.h"
#include "kit/testing/pixels.h"

namespace gallery {
namespace {

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
constexpr int kGridColumns = 4;
// Captions start at y = 600, just under two rows of 300-pixel windows.
constexpr int kCaptionsTop = 2 * kTileHeight;  // under the 4 x 2 grid of windows
static_assert(kTilesPerRow <= 2 * kGridColumns && kGridColumns * kTileWidth <= kScreenWidth);
// This reserves room for one strip more than there are tiles: 600 + 9 * 26 = 834, which fits
// within 1,080.
static_assert(kCaptionsTop + (kTilesPerRow + 1) * kCaptionHeight <= kScreenHeight);

// Columns 0 to 3 fill the top grid row and 4 to 7 the second, so column 5 sits at (400, 300).
int WindowLeft(int column) { return column % kGridColumns * kTileWidth; }
int WindowTop(int column) { return column / kGridColumns * kTileHeight; }
int CaptionTop(int column) { return kCaptionsTop + column * kCaptionHeight; }

// Copies and boxes must replace what is under them, whatever the last sprite left in force.
void DrawOpaque() {
  DxSetBlendMode(kDxBlendNone, 255);
  DxSetDrawBrightness(255, 255, 255);
  DxSetDrawFilter(0);
}

void DrawCaption(int top, const std::string& text) {
  DrawOpaque();
  // The opaque black box replaces the strip first, so each caption's text is drawn over black.
  DxDrawBox(0, top, kTileWidth, top + kCaptionHeight, 0xFF000000u, 1);
  // The queue is emptied before and after, so the caption is the only thing executed and no
  // commands are left behind.
  g_DrawQueue.clear();
  // Each byte is widened one to one, which keeps ASCII text as it was.
  const std::u16string wide(text.begin(), text.end());
  if (g_Fonts[0]) g_Fonts[0]->DrawString(wide.c_str(), 4, top + 2, 0x7FFF, 0xFFE0E0E0);
  SortDrawQueue();
  ExecuteDrawQueue();
  g_DrawQueue.clear();
}

}  // namespace

void ExecuteQueue() {
  // The clear and draw go to whichever target the caller set last: the frame target in
  // PutFrameWindow, or the back buffer otherwise.
  DxClearDrawTarget(nullptr);
  SortDrawQueue();
  ExecuteDrawQueue();
}

void DrawFrame() {
  ExecuteQueue();
  kit::testing::FlushRenderer();
}

Screen ReadScreen() {
  Screen screen;
  screen.pixels = kit::testing::ReadBackBuffer(&screen.width, &screen.height);
  return screen;
}

// A handle of -1 marks a failed target; PutFrameWindow and RenderKindPages check for it.
FrameTarget::FrameTarget() : handle_(DxCreateRenderTarget(kScreenWidth, kScreenHeight, 0)) {}

FrameTarget::~FrameTarget() {
  if (handle_ != -1) DxDeleteHandle(handle_, 0);
}

void RowCanvas::StartOnBackBuffer() {
  // Only the first call clears the back buffer, so the windows and captions already put for the
  // row are kept.
  if (started_) return;
  DxSetDrawTarget(kDxBackBuffer);
  DxSetClearColor(0, 0, 0, 255);
  DxClearDrawTarget(nullptr);
  started_ = true;
}

void RowCanvas::PutFrameWindow(int column, int left, int top) {
  if (!frames_ || frames_->Handle() == -1 || column < 0 || column >= kTilesPerRow) return;
  StartOnBackBuffer();
  // The frame is drawn off-screen because ExecuteQueue clears its target; drawing it on the back
  // buffer would wipe the windows already put.
  DxSetDrawTarget(frames_->Handle());
  ExecuteQueue();
  DxSetDrawTarget(kDxBackBuffer);
  DrawOpaque();
  const float x = float(WindowLeft(column)), y = float(WindowTop(column));
  const float r = x + kTileWidth, b = y + kTileHeight;
  // Records whether the copy succeeded; CopyInto reads only successful windows into the sheet.
  windows_[column] =
      kit::DrawImageRectQuad(x, y, r, y, r, b, x, b, frames_->Handle(), left, top, kTileWidth, kTileHeight) == 0;
}

void RowCanvas::PutCaption(int column, const std::string& text) {
  if (column < 0 || column >= kTilesPerRow) return;
  captions_[column] = text;
}

void RowCanvas::CopyInto(ContactSheet& sheet, int row) {
  StartOnBackBuffer();
  // In column order, so that each caption's box covers what the one before drew past its strip.
  for (int column = 0; column < kTilesPerRow; ++column)
    if (!captions_[column].empty()) DrawCaption(CaptionTop(column), captions_[column]);
  // The one read-back for the whole row; every window and caption below is cut from this copy.
  const Screen screen = ReadScreen();
  for (int column = 0; column < kTilesPerRow; ++column) {
    if (windows_[column]) sheet.PutWindow(row, column, screen, WindowLeft(column), WindowTop(column));
    if (!captions_[column].empty()) sheet.PutCaption(row, column, screen, CaptionTop(column));
  }
}

}  // namespace gallery
