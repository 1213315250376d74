// The game state at program start: every process-wide record of the game gets its start values here, in
// one fixed order, before the start-up reads any file; nothing relies on the order of constructors.
#pragma once

// The scenes' globals kept outside a record (the talk viewer, the options overlay, the title list, the
// portrait, the stage background, the music, the current stage), back to their start values. Makes no kit
// call. Harnesses, tools, benchmarks and fuzz targets that run game code without the program's start-up
// get it in its place through SetProgramStartValues (shell/game_hooks.h), which holds the order.
void ResetSceneGlobals();
// Runs before StartUpProcess, after ResetEngineGlobals (SetProgramStartValues), and starts with
// ResetSceneGlobals; also returns the records to their start values for tests.
void InitGameState();
