// The application shell: process entry, engine and game set-up, the main loop with its scene switch, and
// the shutdown in its fixed order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Every second counter stops here (999:59:59).
inline constexpr int kMaxPlaySeconds = 3599999;

// The whole program: enters the executable's folder (1, with a line on stderr, when it cannot), then
// GameMain and the engine teardown; 0 otherwise.
int ApplicationMain();
int GameMain();
// GameMain up to its loop: the start-up, the engine, the replay of QUILLMOOR_INPUT and the game's set-up;
// false when the engine cannot start.
bool StartGame();
bool InitEngine();
void SetUpGame();
// One main-loop turn after the pump: play-time counters, SampleInput, the scene of g_Scene.
void RunMainLoopTurn();
void ShutDownGame();
void TearDownEngine();

// The frame contract every drawing scene follows. BeginSceneFrame sets the clear colour, clears and
// empties the draw queue; it returns false when the clear failed and the frame draws nothing more.
// EndSceneFrame queues the wipe, sorts and executes the queue and presents.
bool BeginSceneFrame(uint32_t sceneClearColor);
void EndSceneFrame();

// Returns every global of this file to its start value.
void ResetShellState();

// While switched on, the shutdown and the teardown log the name of each step they run, from the same table
// row that runs it, so a test sees their real order.
void SetShellStepRecording(bool on);
const std::vector<std::string>& RecordedShellSteps();
