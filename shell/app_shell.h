// The application shell: process entry, engine and game set-up, the main loop with its scene switch, and
// the shutdown in its fixed order. The one floor that knows every scene and subsystem.
#pragma once

#include <string>
#include <vector>

#include "engine/scene_frame.h"

// Every second counter stops here (999:59:59).
inline constexpr int kMaxPlaySeconds = 3599999;

// The whole program: enters the executable's folder (1, with a line on stderr, when it cannot), then
// GameMain and the engine teardown; GameMain's result.
int ApplicationMain();
// 1 when the game could not start (logged), else 0 once its loop and shutdown have run.
int GameMain();
// GameMain up to its loop: the scene-frame globals to their start values, the start-up, the engine, the
// replay of QUILLMOOR_INPUT and the game's set-up; false when the engine cannot start.
bool StartGame();
// False (logged) when the game's data cannot be read (see MountAllSlots), which is checked before the kit
// starts so that no window opens, or when the kit cannot start; the mounts are then undone.
bool InitEngine();
void SetUpGame();
// One main-loop turn after the pump: play-time counters, SampleInput, the scene of g_Scene.
void RunMainLoopTurn();
void ShutDownGame();
void TearDownEngine();

// The shell's own state (the step log) back to its start value.
void ResetShellState();

// While switched on, the shutdown and the teardown log the name of each step they run, from the same table
// row that runs it, so a test sees their real order.
void SetShellStepRecording(bool on);
const std::vector<std::string>& RecordedShellSteps();
