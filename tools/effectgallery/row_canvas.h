// Frames drawn for the gallery, and one contact-sheet row gathered on the back buffer: reading the 1,920 x
// 1,080 back buffer costs more than drawing a tile, so a row's eight tiles and their captions are read back
// together, once.
#pragma once

#include <string>

#include "tools/effectgallery/contact_sheet.h"

namespace gallery {

// kPages: each tile is read back into a contact sheet, written out with its listing. kCheck: each tile is
// drawn and rasterised all the same, and nothing is read back or written.
enum class Output { kPages, kCheck };

// Sorts and draws the queued commands into the draw target, cleared first.
void ExecuteQueue();
// ExecuteQueue, then rasterised at once, as a read of its pixels would have it.
void DrawFrame();
// The back buffer as drawn so far.
Screen ReadScreen();

// A 1,920 x 1,080 render target that frames are drawn into while the back buffer holds a row.
class FrameTarget {
 public:
  FrameTarget();
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;
  int Handle() const { return handle_; }

 private:
  int handle_;
};

// Each tile's 400 x 300 window sits in a 4 x 2 grid at the top of the back buffer, the captions one under
// another beneath it, each over a black strip of its own so that text longer than the strip is covered
// by the next one, as the caption alone on a cleared screen was cut. A row's tiles are either windows of
// frames (PutFrameWindow) or whole screens the caller read itself; whole screens must all be read before
// the first window is put, since a window clears the back buffer for the row.
class RowCanvas {
 public:
  explicit RowCanvas(const FrameTarget* frames) : frames_(frames) {}
  // Draws the queue into the frame target and copies its window whose top-left corner is (left, top) into
  // tile `column`'s place; the tile stays empty when there is no frame target.
  void PutFrameWindow(int column, int left, int top);
  // Tile `column`'s caption, drawn when the row is read (an empty text puts none).
  void PutCaption(int column, const std::string& text);
  // Draws the captions, reads the back buffer once and copies every window and caption put into `row`.
  void CopyInto(ContactSheet& sheet, int row);

 private:
  void StartOnBackBuffer();
  const FrameTarget* frames_;
  bool started_ = false;
  bool windows_[kTilesPerRow] = {};
  std::string captions_[kTilesPerRow];  // empty: no caption
};

}  // namespace gallery
