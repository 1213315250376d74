// Every hook through which the engine reaches a floor above it, installed in one place.
#pragma once

// Installs each hook of the table in game_hooks.cpp. The program's start calls it before anything runs;
// harnesses, tools, benchmarks and fuzz targets that run game code without the program's start-up call it
// after ResetSceneGlobals. Installing again changes nothing.
void InstallGameHooks();
