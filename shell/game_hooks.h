// Every hook through which the engine reaches a floor above it, installed in one place, and the start
// values every program sets before it runs game code.
#pragma once

// Installs each hook of the table in game_hooks.cpp. Installing again changes nothing.
void InstallGameHooks();

// Which start a program makes: the game's own, for a program that runs the whole game (every record to its
// start values, before StartUpProcess), or a harness's (tests, tools, benchmarks, fuzz targets), which runs
// game code without the start-up and gives only the globals kept outside a record their start values.
enum class ProgramStart { kGame, kHarness };

// The program's first steps, in their fixed order: the engine's globals, then the game's (InitGameState
// for the game, ResetSceneGlobals for a harness), then the hooks.
void SetProgramStartValues(ProgramStart start);
