// The screen wipe: the one manager, its patterns' per-frame steps and the effects some of them spawn. The
// tile zoom and the cloud rows, which draw many sprites by formula, live in wipe_tiles.cpp.
#include "engine/wipe.h"

#include <algorithm>

#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/image_slots.h"
#include "engine/wipe_internal.h"

cWipeManager cWipeManagerObj;

namespace {

using wipe::kDarkSquare;
using wipe::kFullScreen;
using wipe::kWhiteSquare;
using wipe::kWipePriority;

constexpr SpriteRect kDarkCorner{0, 0, 20, 20};
constexpr SpriteRect kSideEdge{0, 0, 400, 300};
constexpr SpriteRect kSideSolid{0, 0, 100, 300};
constexpr SpriteRect kFeedStrip{0, 300, 400, 300};
constexpr SpriteRect kFeedStripWhite{0, 600, 400, 300};
// The check pattern's growth stops here: its source (400, 0, 960, 720) is the whole check block of the
// wipe image, and the destination (1920 x 1440) already covers the screen. Growing further would cut past
// the image, which the kit refuses and logs every frame.
constexpr float kCheckGrowthLimit = 120.0f;
constexpr int kBlindColumnFirst = -1;
constexpr int kBlindColumnLast = 40;

WipeEffectSpawner effectSpawner = nullptr;

void DrawWipeImage(const SpriteRect& source, const SpriteRect& destination, int alpha) {
  DrawImage(kWipeSet, source, destination, kWipePriority, wipe::Untinted(alpha));
}

void ClearOffsetsAndAlpha(cWipeManager& w) {
  w.OffsetX = 0.0f;
  w.OffsetY = 0.0f;
  w.Alpha = 0;
}

// Patterns 0 and 1: uncover, then idle once fully clear.
void Uncover(cWipeManager& w, const SpriteRect& square) {
  w.Alpha = std::max(0, 255 - 10 * w.Frame);
  DrawWipeImage(square, kFullScreen, w.Alpha);
  if (w.Alpha == 0) w.Pattern = cWipeManager::kIdlePattern;
}

void FadeToDark(cWipeManager& w) {
  if (w.Frame == 0) ClearOffsetsAndAlpha(w);
  DrawWipeImage(kDarkSquare, kFullScreen, std::min(255, 7 * w.Frame));
}

// Pattern 3: the edge sweeps in from the left, then keeps restarting from x = 20 every 51 frames.
void SideSweep(cWipeManager& w) {
  if (w.Frame == 0) {
    w.OffsetX = -1280.0f;
    w.OffsetY = 0.0f;
    w.Alpha = 255;
  }
  if (w.Frame > 50) {
    w.Frame = 0;
    w.OffsetX = 0.0f;
    w.OffsetY = 0.0f;
    w.Alpha = 255;
  }
  w.OffsetX = std::min(w.OffsetX + 20.0f, 200.0f);
  DrawWipeImage(kSideEdge, {w.OffsetX, w.OffsetY, 1920, 1080}, 255);
  DrawWipeImage(kSideSolid, {w.OffsetX - 1280.0f, w.OffsetY, 1920, 1080}, 255);
}

// Pattern 4: the check block grows from the corner; OffsetX is its growth counter g. Frame is held at 1
// here (2 after the step) so that only the first frame resets.
void CheckGrow(cWipeManager& w) {
  if (w.Frame == 0) {
    ClearOffsetsAndAlpha(w);
    w.Alpha = 255;
  } else {
    w.OffsetX = std::min(w.OffsetX + 1.0f, kCheckGrowthLimit);
    w.Frame = 1;
  }
  const float g = w.OffsetX;
  DrawWipeImage({400, 0, 8 * g, 6 * g}, {0, 0, 16 * g, 12 * g}, 255);
  if (g >= 40.0f) DrawWipeImage(kDarkSquare, {0, 0, 36 * (g - 40.0f), 720}, 255);
}

// Patterns 5 and 7: a strip fades in, then a full-screen square over it.
void Feed(cWipeManager& w, const SpriteRect& strip, const SpriteRect& square, int rate, int squareDelay) {
  if (w.Frame == 0) {
    w.OffsetX = 0.0f;
    w.OffsetY = 0.0f;
  }
  w.Alpha = std::min(255, rate * w.Frame);
  DrawWipeImage(strip, {w.OffsetX, w.OffsetY, 1920, 1080}, w.Alpha);
  DrawWipeImage(square, kFullScreen, std::clamp(rate * w.Frame - squareDelay, 0, 255));
}

// Patterns 6 and 10: 42 columns, column j starting at frame j and growing for ColumnFrames frames at
// `growth` pixels a frame, then snapping to its 48-px slot.
void Blinds(cWipeManager& w, const SpriteRect& source, int growth, bool coverAtEnd) {
  w.ColumnFrames = 10;
  const int f = w.Frame;
  for (int j = kBlindColumnFirst; j <= kBlindColumnLast && j <= f; ++j) {
    if (f < j + w.ColumnFrames) {
      const float x = static_cast<float>(49 * j + 10 - f);
      DrawWipeImage(source, {x, 0, static_cast<float>(growth * (f - j)), 1080}, 255);
    } else {
      DrawWipeImage(source, {static_cast<float>(48 * j), 0, 48, 1080}, 255);
    }
  }
  if (coverAtEnd && f >= 40) DrawWipeImage(kDarkSquare, kFullScreen, 255);
}

void Spawn(const WipeEffectSpawn& spawn) {
  if (effectSpawner) effectSpawner(spawn);
}

// Motes of patterns 15 and 16; the random numbers are drawn in this order.
void SpawnMote() {
  const float scaleY = RandomFloat(0.05f, 0.15f);
  const float y = RandomFloat(0.0f, 720.0f);
  const float x = RandomFloat(0.0f, 1280.0f);
  Spawn({WipeEffect::Mote, x, y, 0.0f, 0, 2, 150, -3, 0.1f, scaleY, 0});
}

// Risers of pattern 17 (angle 0xC000: up); the random numbers are drawn in this order.
void SpawnRiser() {
  const int subKind = static_cast<int>((RandomU32() / 2) % 14);
  const float scaleX = RandomFloat(0.4f, 1.0f);
  const float speed = RandomFloat(3.0f, 7.0f);
  const float y = RandomFloat(0.0f, 760.0f);
  const float x = RandomFloat(0.0f, 1280.0f);
  Spawn({WipeEffect::Riser, x, y, speed, 0xC000, subKind, 150, -2, scaleX, 0.0f, 120});
}

// Patterns 15 to 17: effects for their first frames over a darkening backdrop.
void DarkWithEffects(cWipeManager& w) {
  const int f = w.Frame;
  if (f == 0) ClearOffsetsAndAlpha(w);
  int alphaStep = 5;
  if (w.Pattern == 15) {
    if (f <= 6) SpawnMote();
  } else if (w.Pattern == 16) {
    if (f <= 120 && f % 3 == 0) SpawnMote();
    alphaStep = 1;
  } else if (f <= 27) {
    SpawnRiser();
    SpawnRiser();
  }
  AddWipeAlpha(alphaStep);
  DrawCell(kWipeSheetSet, 0, w.OffsetX, w.OffsetY, kWipePriority, 0, 1280.0f, 800.0f,
           WithAlpha(w.Alpha, 0x404040), 0, false, 0.0f, 0.0f, 1.0f, 1.0f);
}

void StepPattern(cWipeManager& w) {
  switch (w.Pattern) {
    case None: Uncover(w, kDarkSquare); break;
    case NoneWhite: Uncover(w, kWhiteSquare); break;
    case Normal: FadeToDark(w); break;
    case LeftSide: SideSweep(w); break;
    case Check: CheckGrow(w); break;
    case LeftFeed: Feed(w, kFeedStrip, kDarkSquare, 10, 250); break;
    case LeftBlind: Blinds(w, kDarkCorner, 5, true); break;
    case LeftFeed_white: Feed(w, kFeedStripWhite, kWhiteSquare, 5, 125); break;
    case 8:
    case 9:
      if (w.Frame == 0) ClearOffsetsAndAlpha(w);
      break;
    case LeftBlind_White: Blinds(w, kWhiteSquare, 3, false); break;
    case 12: wipe::TileZoom(w.Frame); break;
    case 13:
    case 14: wipe::CloudRows(w); break;
    case 15:
    case 16:
    case 17: DarkWithEffects(w); break;
    default: break;  // 11 draws nothing; 18 (Blank) and above are idle
  }
}

}  // namespace

void cWipeManager::WipeSet(int pattern) {
  Frame = 0;
  OffsetX = 0.0f;
  OffsetY = 0.0f;
  Alpha = 255;
  Pattern = pattern;
}

void AddWipeAlpha(int step) {
  cWipeManagerObj.Alpha = std::clamp(cWipeManagerObj.Alpha + step, 0, 255);
}

void DrawTransition() {
  StepPattern(cWipeManagerObj);
  // Frames, not time: a slow frame must not shorten the wipe, and idle frames count too.
  ++cWipeManagerObj.Frame;
}

void ResetWipe() { cWipeManagerObj = cWipeManager{}; }

void SetWipeEffectSpawner(WipeEffectSpawner spawner) { effectSpawner = spawner; }
