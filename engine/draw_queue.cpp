// Queueing sprites and sorting the queue. Commands that could draw nothing (no image, alpha 0, an empty
// rectangle, a cell out of range) are dropped here, so execution never sees them.
#include "engine/draw_queue.h"

#include "engine/dot_tables.h"
#include "engine/image_set.h"

std::vector<stDrawCommand> g_DrawQueue;
// Start values live in ResetDrawQueueState.
uint8_t g_DrawImmediately;

namespace {

constexpr uint32_t kMinVisibleColor = 0x01000000;  // alpha byte at least 1

// The drawing order and what it was made for; kept with their storage across frames, so sorting allocates
// nothing once the queue has reached its size. ResetDrawQueueState empties the order.
struct DrawOrderState {
  std::vector<uint32_t> ranks;  // each command's sort rank, by queue index
  std::vector<uint32_t> spare;  // queue indices between the two sorting passes
  std::vector<uint32_t> order;  // queue indices in drawing order
  size_t orderedSize = 0;       // the queue's size when the order last covered it
  uint64_t queued = 0;          // commands queued, ever
  uint64_t queuedWhenOrdered = 0;
};
DrawOrderState drawOrder;

void Submit(const stDrawCommand& command) {
  if (g_DrawImmediately) {
    ExecuteDrawCommand(command);
  } else {
    g_DrawQueue.push_back(command);
    ++drawOrder.queued;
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

// Ascending ranks draw first: higher priority, then tie flag 0. 17 bits.
uint32_t SortRank(const stDrawCommand& command) {
  return uint32_t(0xFFFFu - command.Priority) << 1 | (command.TieFlag != 0 ? 1u : 0u);
}

// The rank's two digits for the radix sort: 9 low bits, then the 8 above them.
constexpr uint32_t kLowBuckets = 512, kHighBuckets = 256;
uint32_t LowDigit(uint32_t rank) { return rank & (kLowBuckets - 1); }
uint32_t HighDigit(uint32_t rank) { return rank >> 9; }

// One stable counting-sort pass: writes the queue indices `from` names (null: 0..n-1), in their order, to
// `to` grouped by digit in ascending digit order. `counts` holds each digit's count and is used up.
template <class Digit>
void ScatterByDigit(const uint32_t* ranks, const uint32_t* from, size_t n, uint32_t* counts, uint32_t buckets,
                    Digit digit, uint32_t* to) {
  uint32_t start = 0;
  for (uint32_t b = 0; b < buckets; ++b) {
    const uint32_t count = counts[b];
    counts[b] = start;
    start += count;
  }
  if (from) {
    for (size_t k = 0; k < n; ++k) to[counts[digit(ranks[from[k]])]++] = from[k];
  } else {
    for (size_t i = 0; i < n; ++i) to[counts[digit(ranks[i])]++] = uint32_t(i);
  }
}

}  // namespace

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

// Moves 4-byte queue indices, not the commands: a least-significant-digit radix sort of the ranks, each pass
// stable, so queue order holds among equal ranks. A pass whose digit is the same for every command (the usual
// case for the high digit) is skipped.
void SortDrawQueue() {
  DrawOrderState& s = drawOrder;
  const size_t n = g_DrawQueue.size();
  s.ranks.resize(n);
  s.spare.resize(n);
  s.order.resize(n);
  uint32_t low[kLowBuckets] = {}, high[kHighBuckets] = {};
  for (size_t i = 0; i < n; ++i) {
    const uint32_t rank = SortRank(g_DrawQueue[i]);
    s.ranks[i] = rank;
    ++low[LowDigit(rank)];
    ++high[HighDigit(rank)];
  }
  const bool lowPass = n > 0 && low[LowDigit(s.ranks[0])] != n;
  const bool highPass = n > 0 && high[HighDigit(s.ranks[0])] != n;
  uint32_t* const order = s.order.data();
  if (lowPass && highPass) {
    ScatterByDigit(s.ranks.data(), nullptr, n, low, kLowBuckets, LowDigit, s.spare.data());
    ScatterByDigit(s.ranks.data(), s.spare.data(), n, high, kHighBuckets, HighDigit, order);
  } else if (lowPass) {
    ScatterByDigit(s.ranks.data(), nullptr, n, low, kLowBuckets, LowDigit, order);
  } else if (highPass) {
    ScatterByDigit(s.ranks.data(), nullptr, n, high, kHighBuckets, HighDigit, order);
  } else {
    for (size_t i = 0; i < n; ++i) order[i] = uint32_t(i);
  }
  s.orderedSize = n;
  s.queuedWhenOrdered = s.queued;
}

// The order covers the queue as long as commands were only queued after it was made; anything else since (an
// emptied queue refilled, a cut) leaves an order that no longer names these commands, so the queue's own order
// is used, as an unsorted queue is drawn.
const std::vector<uint32_t>& DrawOrder() {
  DrawOrderState& s = drawOrder;
  const size_t n = g_DrawQueue.size();
  const bool onlyQueuedSince = n >= s.orderedSize && s.queued - s.queuedWhenOrdered == n - s.orderedSize;
  if (!onlyQueuedSince) s.order.clear();
  for (size_t i = s.order.size(); i < n; ++i) s.order.push_back(uint32_t(i));
  s.orderedSize = n;
  s.queuedWhenOrdered = s.queued;
  return s.order;
}

void ResetDrawQueueState() {
  g_DrawQueue.clear();
  drawOrder.order.clear();
  drawOrder.orderedSize = 0;
  drawOrder.queuedWhenOrdered = drawOrder.queued;
  g_DrawImmediately = 0;
}
