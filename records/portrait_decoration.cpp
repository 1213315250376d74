// The portrait decoration: expression timeline, sway patterns and gear, and the three sprites they move.
#include "records/portrait_decoration.h"

#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/image_slots.h"

// Start values live in ResetPortraitDecoration.
int g_PortraitExpression;
int g_PortraitExpressionTimer;
int g_PortraitSwayPattern;
int g_PortraitSwayCounter;
int g_PortraitSwayAngle;
int g_PortraitGearAngle;

namespace {

constexpr uint16_t kPortraitPriority = 42367;
constexpr uint16_t kGearPriority = 42377;  // behind the portrait
// Alpha 255, colour 64 each: the portrait's blend kind draws a brightness of 64 at its own colours.
constexpr uint32_t kPortraitColor = 0xFF404040;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kTurnMask = 0xFFFF;

constexpr int kNeutral = 0;
constexpr int kIdle = 6;
constexpr int kIdleAfterFrames = 1800;
constexpr int kIdleFrames = 600;
constexpr int kStartFace = 2;
constexpr int kStartFaceFrames = 240;

void StepExpression() {
  int& face = g_PortraitExpression;
  int& timer = g_PortraitExpressionTimer;
  ++timer;
  if (face == kNeutral && timer >= kIdleAfterFrames) {
    face = kIdle;
    timer = 0;
  } else if ((face == kIdle && timer >= kIdleFrames) || (face == kStartFace && timer >= kStartFaceFrames)) {
    face = kNeutral;
    timer = 0;
  }
}

// One pattern's swing: `step` units a frame up while the counter is at most 100, down over [downFrom,
// downFrom + 200], and over at `end`. Both ranges are inclusive, so a swing from 0 peaks at 101 steps and
// comes back 201 steps down: a pattern moves +101/-100 times its step.
void StepSwing(int step, int downFrom, int end) {
  int& counter = g_PortraitSwayCounter;
  if (counter <= 100) {
    g_PortraitSwayAngle += step;
  } else if (counter >= downFrom && counter <= downFrom + 200) {
    g_PortraitSwayAngle -= step;
  } else if (counter >= end) {
    g_PortraitSwayPattern = 0;
    counter = 0;
  }
}

void StepSway() {
  int& angle = g_PortraitSwayAngle;
  ++g_PortraitSwayCounter;
  if (g_PortraitSwayPattern == 0) {
    // The step back toward 0 runs before a new pattern starts, so each pattern starts from the rest angle.
    angle += angle > 0 ? -1 : (angle < 0 ? 1 : 0);
    if (g_PortraitSwayCounter >= 200) {
      g_PortraitSwayPattern = (RandomU32() & 2) ? 2 : 1;
      g_PortraitSwayCounter = 0;
    }
  }
  if (g_PortraitSwayPattern == 1) StepSwing(1, 200, 500);
  else if (g_PortraitSwayPattern == 2) StepSwing(2, 300, 600);
}

void QueueRotated(int slot, const SpriteRect& source, const SpriteRect& destination, uint16_t priority,
                  int angle, uint32_t color) {
  DrawImageEx(slot, source, destination, priority, angle, destination.x + destination.w / 2.0f,
              destination.y + destination.h / 2.0f, color, 0);
}

}  // namespace

void DrawPortraitDecoration() {
  StepExpression();
  StepSway();
  const SpriteRect body{889, -60, 1161, 1156};
  QueueRotated(kPortraitSet, {0, 24, 1161, 1156}, body, kPortraitPriority, g_PortraitSwayAngle, kPortraitColor);
  const float faceRow = 202.0f * static_cast<float>(g_PortraitExpression);
  QueueRotated(kPortraitSet, {1161, faceRow, 236, 202}, {889 + 436, -60 + 426, 236, 202}, kPortraitPriority,
               g_PortraitSwayAngle, kPortraitColor);
  // Kept within one turn: an angle that only grows would overflow in a long run.
  g_PortraitGearAngle = (g_PortraitGearAngle + 10) & kTurnMask;
  QueueRotated(kPortraitGearSet, {0, 0, 1395, 1395}, {850, -300, 1395, 1395}, kGearPriority, g_PortraitGearAngle,
               kWhite);
}

void ResetPortraitDecoration() {
  g_PortraitExpression = 0;
  g_PortraitExpressionTimer = 0;
  g_PortraitSwayPattern = 0;
  g_PortraitSwayCounter = 0;
  g_PortraitSwayAngle = 0;
  g_PortraitGearAngle = 0;
}
