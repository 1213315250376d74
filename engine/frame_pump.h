// The frame pump, the frame limiter and rate measurement, the mapping of the 1920x1080 virtual screen into
// the window (scale and letterbox bars), presenting, live resizing and the background-task poll.
#pragma once

#include <cstdint>
#include <vector>

extern int g_VirtualWidth;
extern int g_VirtualHeight;
extern int g_WindowWidth;
extern int g_WindowHeight;
extern double g_ScreenScale;
extern float g_LetterboxX;
extern float g_LetterboxY;
extern std::vector<int> g_RenderWidths;
extern int g_ScreenModeIndex;
extern double g_RenderWidthFactor;

extern uint8_t g_HasFlipped;
extern int64_t g_LastFrameTimeUs;
extern int64_t g_FramePhase;
extern int64_t g_FrameStartTimeUs;
extern uint64_t g_LimiterFrames;
extern int64_t g_UpdateTimeUs;
extern uint64_t g_FrameCount;
extern int g_Fps;
extern int g_FpsFrames;
extern int64_t g_FpsWindowStartUs;

// The pump's first step of every frame, before its own work, installed by the game: the input replay's (its
// events of a frame must be in before the kit is read, and its `quit` ends the run at this pump).
using FramePumpFirstStep = void (*)();
void SetFramePumpFirstStep(FramePumpFirstStep step);

bool UpdateFrame();
void LimitFrameRate();
bool FlipScreen();
void ApplyScreenScaling(int modeIndex);
void SetScreenSize(int width, int height);
void ChangeScreenSize(int width, int height);
bool PollBackgroundTask();
void InitRenderWidthTable();

// Length in microseconds of the frame at phase p (0..fps-1): every run of fps frames lasts 1,000,000 us.
int64_t FrameLengthUs(int64_t phase, int fps);
// Returns the pump's globals to their start values.
void ResetFramePumpState();
