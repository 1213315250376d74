// What every scene shares with the main loop: the scene ids and g_Scene, the process flags, the window
// settings InitEngine reads, and the frame contract each drawing scene follows.
#pragma once

#include <cstdint>
#include <string>

// Scene the main loop runs; every other value pumps, samples input and draws nothing.
extern int g_Scene;
inline constexpr int kSceneTitle = 0;
inline constexpr int kSceneKeyConfigSwitched = 1;  // runs only while the key-configuration switch is on
inline constexpr int kSceneKeyConfig = 2;
inline constexpr int kSceneStageSelect = 3;
inline constexpr int kScenePuzzleStage = 5;
inline constexpr int kSceneUpdateCheck = 8;
extern uint8_t g_QuitRequested;
extern uint8_t g_EngineReady;
extern uint8_t g_MainLoopRunning;
extern uint8_t g_SoundEnabled;
// Frames within the current second, 0..59.
extern int g_PlayFrameCounter;

// Engine configuration, set by the start-up before InitEngine reads it.
extern uint8_t g_Windowed;
extern uint8_t g_VSyncOn;
extern int g_TargetFps;
extern uint32_t g_ClearColor;
extern int g_GraphicsApi;
extern int g_FullScreenResolutionMode;
extern int g_ScaleFilter;
extern uint8_t g_LogEnabled;
extern int g_FpsDisplayMode;
extern std::u16string g_WindowTitle;

// Hands the RGB of an ARGB colour to the kit as its clear colour.
void SetKitClearColor(uint32_t color);

// The frame contract every drawing scene follows. BeginSceneFrame sets the clear colour, clears and
// empties the draw queue; it returns false when the clear failed and the frame draws nothing more.
// EndSceneFrame queues the wipe, sorts and executes the queue and presents.
bool BeginSceneFrame(uint32_t sceneClearColor);
void EndSceneFrame();

// The one place the globals of this file get their start values: run once at start-up, and by tests.
void ResetSceneFrameState();
