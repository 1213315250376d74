// Queueing sprites and sorting the queue. Commands that could draw nothing (no image, alpha 0, an empty
// rectangle, a cell out of range) are dropped here, so execution never sees them.
#include "engine/draw_queue.h"

#include <algorithm>

#include "engine/dot_tables.h"
#include "engine/image_set.h"

std::vector<stDrawCommand> g_DrawQueue;
// Start values live in ResetDrawQueueState.
uint8_t g_DrawImmediately;

namespace {

constexpr uint32_t kMinVisibleColor = 0x01000000;  // alpha byte at least 1

// Keeps its storage across frames so sorting allocates nothing once the queue has reached its size.
std::vector<stDrawCommand> sortScratch;

void Submit(const stDrawCommand& command) {
  if (g_DrawImmediately) {
    ExecuteDrawCommand(command);
  } else {
    g_DrawQueue.push_back(command);
  }
}

// A command with the fields every sprite has; the caller fills in its body.
stDrawCommand NewCommand(int type, stImageSet* set, uint16_t priority, uint32_t color) {
  stDrawCommand command;
  command.Type = type;
  command.ImageSet = set;
  command.Priority = priority;
  command.TieFlag = 0;
  command.Color = color;
  return command;
}

// An index past the table would read outside it; such a sprite is dropped.
stImageSet* SetAt(int setIndex) {
  if (setIndex < 0 || size_t(setIndex) >= g_ImageSets.size()) return nullptr;
  return &g_ImageSets[setIndex];
}

bool GoesBefore(const stDrawCommand& a, const stDrawCommand& b) {
  if (a.Priority != b.Priority) return a.Priority > b.Priority;
  return a.TieFlag == 0 && b.TieFlag != 0;
}

void InsertionSort(stDrawCommand* first, stDrawCommand* last) {
  for (stDrawCommand* i = first + 1; i < last; ++i) {
    if (!GoesBefore(*i, *(i - 1))) continue;
    stDrawCommand moving = *i;
    stDrawCommand* j = i;
    for (; j > first && GoesBefore(moving, *(j - 1)); --j) *j = *(j - 1);
    *j = moving;
  }
}

}  // namespace

int BlendKindToKitMode(int blendKind) {
  static constexpr int kKitModes[12] = {0, 1, 2, 3, 11, 10, 12, 13, 8, 9, 14, 15};
  return blendKind >= 0 && blendKind < 12 ? kKitModes[blendKind] : -1;
}

void DrawImage(int setIndex, const SpriteRect& source, const SpriteRect& destination, uint16_t priority,
               uint32_t color) {
  DrawImageOfSetEx(SetAt(setIndex), source, destination, priority, 0, 0.5f, 0.5f, color, 0);
}

void DrawImageOfSet(stImageSet* set, const SpriteRect& source, const SpriteRect& destination,
                    uint16_t priority, uint32_t color, int flip) {
  DrawImageOfSetEx(set, source, destination, priority, 0, 0.5f, 0.5f, color, flip);
}

void DrawImageEx(int setIndex, const SpriteRect& source, const SpriteRect& destination, uint16_t priority,
                 int angle, float centerX, float centerY, uint32_t color, int flip) {
  DrawImageOfSetEx(SetAt(setIndex), source, destination, priority, angle, centerX, centerY, color, flip);
}

// A null set (an icon without an image, a failed load) draws nothing instead of being dereferenced.
// A destination width of 0 or less is queued: callers mirror sprites that way.
void DrawImageOfSetEx(stImageSet* set, const SpriteRect& source, const SpriteRect& destination,
                      uint16_t priority, int angle, float centerX, float centerY, uint32_t color, int flip) {
  if (!set || set->Handles.empty() || color < kMinVisibleColor) return;
  if (source.w <= 0 || source.h <= 0 || destination.h <= 0) return;
  stDrawCommand command = NewCommand(kDrawWholeImage, set, priority, color);
  command.Image = WholeImageBody{0, source, destination, angle, centerX, centerY, flip};
  Submit(command);
}

void DrawCell(int setIndex, int cell, float x, float y, uint16_t priority, int unused1, float scaleX,
              float scaleY, uint32_t color, int unused2, bool centered, float clipLeft, float clipTop,
              float clipRight, float clipBottom) {
  DrawCellOfSetEx(SetAt(setIndex), cell, x, y, priority, 0, 0, 0.5f, 0.5f, scaleX, scaleY, color, unused2,
                  centered, clipLeft, clipTop, clipRight, clipBottom);
}

void DrawCellEx(int setIndex, int cell, float x, float y, uint16_t priority, int angle, int flip,
                float centerX, float centerY, float scaleX, float scaleY, uint32_t color, int unused,
                bool centered, float clipLeft, float clipTop, float clipRight, float clipBottom) {
  DrawCellOfSetEx(SetAt(setIndex), cell, x, y, priority, angle, flip, centerX, centerY, scaleX, scaleY, color,
                  unused, centered, clipLeft, clipTop, clipRight, clipBottom);
}

void DrawCellOfSetEx(stImageSet* set, int cell, float x, float y, uint16_t priority, int angle, int flip,
                     float centerX, float centerY, float scaleX, float scaleY, uint32_t color, int unused,
                     bool centered, float clipLeft, float clipTop, float clipRight, float clipBottom) {
  if (!set || set->Handles.empty() || color < kMinVisibleColor) return;
  // Compared unsigned, so a negative cell is out of range too.
  if (size_t(unsigned(cell)) >= set->Handles.size()) return;
  if (set->CellTable && size_t(unsigned(cell)) >= set->CellTable->Cells.size()) return;
  stDrawCommand command = NewCommand(kDrawSheetCell, set, priority, color);
  command.Cell = SheetCellBody{cell,    x,       y,       scaleX,  scaleY,  angle,    centerX,
                               centerY, flip,    uint8_t(centered ? 1 : 0), clipLeft, clipTop,
                               clipRight, clipBottom};
  Submit(command);
}

// A merge sort over a scratch buffer kept between frames: stable like std::stable_sort, but without the
// temporary buffer that one allocates on every call.
void SortDrawQueue(stDrawCommand* first, stDrawCommand* last) {
  const size_t n = size_t(last - first);
  constexpr size_t kRun = 16;
  for (size_t i = 0; i < n; i += kRun) InsertionSort(first + i, first + std::min(n, i + kRun));
  if (n <= kRun) return;
  if (sortScratch.size() < n) sortScratch.resize(n);
  stDrawCommand* from = first;
  stDrawCommand* to = sortScratch.data();
  for (size_t width = kRun; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
      size_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi) to[out++] = GoesBefore(from[b], from[a]) ? from[b++] : from[a++];
      while (a < mid) to[out++] = from[a++];
      while (b < hi) to[out++] = from[b++];
    }
    std::swap(from, to);
  }
  if (from != first) std::copy(from, from + n, first);
}

void SortDrawQueue() { SortDrawQueue(g_DrawQueue.data(), g_DrawQueue.data() + g_DrawQueue.size()); }

void ResetDrawQueueState() {
  g_DrawQueue.clear();
  g_DrawImmediately = 0;
}
