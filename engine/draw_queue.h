// The sprite draw queue: scenes queue sprites with a 16-bit priority during a frame; at its end the queue is
// sorted (higher priority first, stable; the order is sorted, the commands stay where they were queued) and
// each command is drawn as a textured quad on the 1920x1080
// virtual screen, mapped into the window by the screen scale and the letterbox offsets.
#pragma once

#include <cstdint>
#include <vector>

struct stImageSet;

enum eDrawCommandType : int {
  kDrawWholeImage = 0,
  kDrawSheetCell = 1,
  kDrawCircleGauge = 3,
};

// A rectangle in pixels: x, y, width, height.
struct SpriteRect {
  float x = 0, y = 0, w = 0, h = 0;
};

struct WholeImageBody {
  uint8_t Unused;
  SpriteRect Source;       // pixels of the set's first image
  SpriteRect Destination;  // virtual-screen pixels
  int Angle;               // 65,536 units a turn
  float CenterX, CenterY;  // carried, not used when drawing
  int Flip;                // 0 none, 1 horizontal, 2 vertical, 3 both
};

struct SheetCellBody {
  int Cell;
  float X, Y;
  float ScaleX, ScaleY;
  int Angle;
  float CenterX, CenterY;  // carried, not used when drawing
  int Flip;
  uint8_t Centered;  // 0: (X, Y) is the frame's top-left corner, 1: its centre
  float ClipLeft, ClipTop, ClipRight, ClipBottom;  // fractions of the untrimmed frame; 0, 0, 1, 1 = none
};

struct CircleGaugeBody {
  uint8_t Enabled;
  SpriteRect Source;         // truncated to integers when used
  float CenterX, CenterY;    // virtual pixels, not scaled
  double EndPercent, StartPercent;
};

// One queued sprite, copied by value. The image set is not owned and must live until the queue runs.
struct stDrawCommand {
  int Type = kDrawWholeImage;
  stImageSet* ImageSet = nullptr;
  uint16_t Priority = 0;
  uint8_t TieFlag = 0;
  uint32_t Color = 0xFFFFFFFF;  // ARGB
  union {
    WholeImageBody Image;
    SheetCellBody Cell;
    CircleGaugeBody Gauge;
  };
  stDrawCommand() : Image{} {}
};

extern std::vector<stDrawCommand> g_DrawQueue;
// When set, queueing functions draw at once instead of queueing.
extern uint8_t g_DrawImmediately;

// Kit blend mode for an image set's blend kind 0..11; -1 for any other kind (the previous mode stays).
inline int BlendKindToKitMode(int blendKind) {
  static constexpr int kKitModes[12] = {0, 1, 2, 3, 11, 10, 12, 13, 8, 9, 14, 15};
  return blendKind >= 0 && blendKind < 12 ? kKitModes[blendKind] : -1;
}

void DrawImage(int setIndex, const SpriteRect& source, const SpriteRect& destination, uint16_t priority,
               uint32_t color);
void DrawImageOfSet(stImageSet* set, const SpriteRect& source, const SpriteRect& destination,
                    uint16_t priority, uint32_t color, int flip);
void DrawImageEx(int setIndex, const SpriteRect& source, const SpriteRect& destination, uint16_t priority,
                 int angle, float centerX, float centerY, uint32_t color, int flip);
void DrawImageOfSetEx(stImageSet* set, const SpriteRect& source, const SpriteRect& destination,
                      uint16_t priority, int angle, float centerX, float centerY, uint32_t color, int flip);
void DrawCell(int setIndex, int cell, float x, float y, uint16_t priority, int unused1, float scaleX,
              float scaleY, uint32_t color, int unused2, bool centered, float clipLeft, float clipTop,
              float clipRight, float clipBottom);
void DrawCellEx(int setIndex, int cell, float x, float y, uint16_t priority, int angle, int flip,
                float centerX, float centerY, float scaleX, float scaleY, uint32_t color, int unused,
                bool centered, float clipLeft, float clipTop, float clipRight, float clipBottom);
void DrawCellOfSetEx(stImageSet* set, int cell, float x, float y, uint16_t priority, int angle, int flip,
                     float centerX, float centerY, float scaleX, float scaleY, uint32_t color, int unused,
                     bool centered, float clipLeft, float clipTop, float clipRight, float clipBottom);

// Sorts the drawing order of g_DrawQueue, not its commands: higher priority first; at equal priority a command
// with tie flag 0 goes before one without; queue order among equals.
void SortDrawQueue();
// Queue indices in drawing order: the order SortDrawQueue made, followed by the commands queued since in
// queue order. A queue emptied (or cut short, or written to other than by queueing) since is in queue order.
const std::vector<uint32_t>& DrawOrder();
void ExecuteDrawCommand(const stDrawCommand& command);
// Executes g_DrawQueue in DrawOrder, looking each image up once for the whole queue.
void ExecuteDrawQueue();

// Empties the queue and its order (keeping their storage) and clears immediate mode.
void ResetDrawQueueState();
