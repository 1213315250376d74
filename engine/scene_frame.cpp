// The scene-shared globals with their start values, and the begin and end of a scene's frame.
#include "engine/scene_frame.h"

#include "engine/draw_queue.h"
#include "engine/frame_pump.h"
#include "engine/wipe.h"
#include "kit/dx_graphics.h"

int g_Scene;
uint8_t g_QuitRequested;
uint8_t g_EngineReady;
uint8_t g_MainLoopRunning;
uint8_t g_SoundEnabled;
int g_PlayFrameCounter;

uint8_t g_Windowed;
uint8_t g_VSyncOn;
int g_TargetFps;
uint32_t g_ClearColor;
int g_GraphicsApi;
int g_FullScreenResolutionMode;
int g_ScaleFilter;
uint8_t g_LogEnabled;
int g_FpsDisplayMode;
std::u16string g_WindowTitle;

// Runs every start value in one place so tests can restore them; the first scene run is the update
// check.
void ResetSceneFrameState() {
  g_Scene = kSceneUpdateCheck;
  g_QuitRequested = g_EngineReady = g_MainLoopRunning = g_SoundEnabled = 0;
  g_PlayFrameCounter = 0;
  g_Windowed = 1;
  g_VSyncOn = 1;
  g_TargetFps = 60;
  g_ClearColor = 0xFF000000u;
  g_GraphicsApi = 3;
  g_FullScreenResolutionMode = 0;
  g_ScaleFilter = 0;
  g_LogEnabled = 1;
  g_FpsDisplayMode = 1;
  g_WindowTitle = u"Quillmoor ver1.03";
}

void SetKitClearColor(uint32_t color) {
  // The alpha byte is dropped: 0xFF336699 hands the kit red 0x33, green 0x66 and blue 0x99.
  DxSetClearColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, 0);
}

bool BeginSceneFrame(uint32_t sceneClearColor) {
  // The kit is only told when the colour changes, which holds only while g_ClearColor matches what
  // the kit was last given.
  if (sceneClearColor != g_ClearColor) {
    g_ClearColor = sceneClearColor;
    SetKitClearColor(sceneClearColor);
  }
  // A nonzero result from the clear is a failure, and the draw queue is then left as it was.
  if (DxClearDrawTarget(nullptr) != 0) return false;
  g_DrawQueue.clear();
  return true;
}

void EndSceneFrame() {
  // The wipe is queued before the sort so it is ordered with the scene's own draws; presenting
  // comes last.
  DrawTransition();
  SortDrawQueue();
  ExecuteDrawQueue();
  FlipScreen();
}
