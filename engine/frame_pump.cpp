// The frame pump run at the top of every main-loop turn, the frame limiter, the virtual-screen mapping,
// presenting with letterbox bars, live resizing and the background-task poll.
#include "engine/frame_pump.h"

#include <algorithm>

#include "engine/async_loader.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/dx_text.h"
#include "kit/dx_time.h"

namespace {

constexpr size_t kRenderWidthEntries = 10;

// Installed by whoever needs it, not part of the pump's state: the pump's reset leaves it.
FramePumpFirstStep firstStep = nullptr;

}  // namespace

// Start values live in ResetFramePumpState, the program's first step.
int g_VirtualWidth;
int g_VirtualHeight;
int g_WindowWidth;
int g_WindowHeight;
double g_ScreenScale;
float g_LetterboxX;
float g_LetterboxY;
std::vector<int> g_RenderWidths;
int g_ScreenModeIndex;
double g_RenderWidthFactor;

uint8_t g_HasFlipped;
int64_t g_LastFrameTimeUs;
int64_t g_FramePhase;
int64_t g_FrameStartTimeUs;
uint64_t g_LimiterFrames;
int64_t g_UpdateTimeUs;
uint64_t g_FrameCount;
int g_Fps;
int g_FpsFrames;
int64_t g_FpsWindowStartUs;

// The virtual screen and the window both start at 1920x1080, with no screen mode chosen.
void ResetFramePumpState() {
  g_VirtualWidth = g_WindowWidth = 1920;
  g_VirtualHeight = g_WindowHeight = 1080;
  g_ScreenScale = 1.0;
  g_LetterboxX = g_LetterboxY = 0.0f;
  InitRenderWidthTable();
  g_ScreenModeIndex = -1;
  g_RenderWidthFactor = 1.0;
  g_HasFlipped = 0;
  g_LastFrameTimeUs = g_FramePhase = g_FrameStartTimeUs = 0;
  g_LimiterFrames = 0;
  g_UpdateTimeUs = 0;
  g_FrameCount = 0;
  g_Fps = g_FpsFrames = 0;
  g_FpsWindowStartUs = 0;
}

void InitRenderWidthTable() { g_RenderWidths.assign(kRenderWidthEntries, 0); }

void SetFramePumpFirstStep(FramePumpFirstStep step) { firstStep = step; }

bool UpdateFrame() {
  if (firstStep) firstStep();
  if (g_QuitRequested) return false;
  int64_t t0 = DxGetTimeUs();
  if (DxProcessMessages() != 0) return false;
  UpdateSoundPlayers();
  UpdateAsyncLoaders();
  g_UpdateTimeUs = DxGetTimeUs() - t0;
  LimitFrameRate();
  PollBackgroundTask();
  UpdateInput();
  ++g_FrameCount;
  return true;
}

int64_t FrameLengthUs(int64_t phase, int fps) {
  if (phase == 0) return 1000000 - (static_cast<int64_t>(fps) - 1) * 1000000 / fps;
  return phase * 1000000 / fps - (phase - 1) * 1000000 / fps;
}

namespace {

// Once a second: the measured rate, shown in the window title.
void MeasureFrameRate() {
  ++g_LimiterFrames;
  ++g_FpsFrames;
  int64_t window = g_FrameStartTimeUs - g_FpsWindowStartUs;
  if (window < 1000000) return;
  g_Fps = static_cast<int>(static_cast<double>(g_FpsFrames) * 1000000.0 / static_cast<double>(window) + 0.5);
  char16_t title[256];
  if (g_FpsDisplayMode == 1 || g_FpsDisplayMode == 2)
    DxFormatString(title, 256, u"%s FPS[%d]", g_WindowTitle.c_str(), g_Fps);
  else
    DxCopyStringN(title, 256, g_WindowTitle.c_str());
  DxSetWindowTitle(title);
  g_FpsFrames = 0;
  g_FpsWindowStartUs = DxGetTimeUs();
}

}  // namespace

void LimitFrameRate() {
  int64_t now = DxGetTimeUs();
  if (g_VSyncOn && !g_HasFlipped) {
    // No pacing until a frame has been presented.
  } else if (g_LastFrameTimeUs == 0) {
    // Pacing starts on the first light frame (or after ten), with no wait.
    if (g_UpdateTimeUs < 5000 || g_LimiterFrames >= 10) g_FrameStartTimeUs = g_LastFrameTimeUs = now;
  } else {
    int64_t elapsed = now - g_LastFrameTimeUs;
    int64_t length = 0;
    if (g_TargetFps != 0) {
      g_FramePhase = (g_FramePhase + 1) % g_TargetFps;
      length = FrameLengthUs(g_FramePhase, g_TargetFps);
      // Sleep in whole milliseconds while at least 3 ms remain, stopping 2 ms early...
      if (elapsed >= 0 && length - elapsed >= 3000) DxWaitMs(static_cast<int>((length - elapsed) / 1000 - 2));
    }
    // ...then poll the clock to the exact microsecond, giving the core up for at most 0.1 ms between
    // reads. The reading that ends the loop is the frame's end, so no extra read drifts the pace. A clock
    // that went backwards is not waited for.
    int64_t after = DxGetTimeUs();
    while (elapsed >= 0 && after - g_LastFrameTimeUs < length) {
      kit::SleepBrieflyUs(static_cast<int>(std::min<int64_t>(length - (after - g_LastFrameTimeUs), 100)));
      after = DxGetTimeUs();
    }
    g_FrameStartTimeUs = now;
    g_LastFrameTimeUs = after;
  }
  MeasureFrameRate();
}

void ApplyScreenScaling(int modeIndex) {
  int renderWidth = 0;
  if (modeIndex >= 0 && modeIndex < static_cast<int>(g_RenderWidths.size())) {
    renderWidth = g_RenderWidths[modeIndex];
    g_ScreenModeIndex = modeIndex;
  } else {
    g_ScreenModeIndex = -1;
  }
  if (g_WindowWidth == g_VirtualWidth && g_WindowHeight == g_VirtualHeight) {
    g_ScreenScale = 1.0;
    g_LetterboxX = g_LetterboxY = 0.0f;
  } else {
    double sx = static_cast<double>(g_WindowWidth) / g_VirtualWidth;
    double sy = static_cast<double>(g_WindowHeight) / g_VirtualHeight;
    g_ScreenScale = sx < sy ? sx : sy;
    if (sx > sy) {
      g_LetterboxX = static_cast<float>((g_WindowWidth - g_VirtualWidth * g_ScreenScale) * 0.5);
      g_LetterboxY = 0.0f;
    } else {
      g_LetterboxY = static_cast<float>((g_WindowHeight - g_VirtualHeight * g_ScreenScale) * 0.5);
      g_LetterboxX = 0.0f;
    }
  }
  g_RenderWidthFactor = static_cast<double>(g_VirtualWidth) / (renderWidth != 0 ? renderWidth : g_VirtualWidth);
}

bool FlipScreen() {
  if (g_LetterboxX != 0.0f || g_LetterboxY != 0.0f) {
    DxSetBlendMode(kDxBlendNone, 255);
    DxSetDrawBrightness(0, 0, 0);
    const uint32_t black = 0xFF000000u;
    // The far bar reaches 2 pixels past the window edge so no rounding seam shows.
    if (g_LetterboxX != 0.0f) {
      int r = static_cast<int>(g_VirtualWidth * g_ScreenScale + g_LetterboxX);
      DxDrawBox(0, 0, static_cast<int>(g_LetterboxX), g_WindowHeight, black, 1);
      DxDrawBox(r, 0, static_cast<int>(r + g_LetterboxX + 2), g_WindowHeight, black, 1);
    } else {
      int b = static_cast<int>(g_VirtualHeight * g_ScreenScale + g_LetterboxY);
      DxDrawBox(0, 0, g_WindowWidth, static_cast<int>(g_LetterboxY), black, 1);
      DxDrawBox(0, b, g_WindowWidth, static_cast<int>(b + g_LetterboxY + 2), black, 1);
    }
  }
  if (g_MainLoopRunning) g_HasFlipped = 1;
  return DxFlipScreen() == 0;
}

void SetScreenSize(int width, int height) {
  if (g_EngineReady) return;
  g_WindowWidth = width;
  g_WindowHeight = height;
  g_Windowed = 1;
  g_ScreenModeIndex = -1;
}

void ChangeScreenSize(int width, int height) {
  g_Windowed = 1;
  g_WindowWidth = width;
  g_WindowHeight = height;
  ApplyScreenScaling(g_ScreenModeIndex);
  if (g_EngineReady) {
    DxSetScreenMode(width, height, 32, g_TargetFps);
    ChangeWindowMode(g_Windowed);
    DxResetDrawArea();
  }
}

bool PollBackgroundTask() {
  g_InputDisabled = 0;
  // Nothing in the game starts a background job, so the slot is always empty.
  return true;
}
