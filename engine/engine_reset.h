// The engine's globals kept outside a record, all back to their start values in one call: the frame pump,
// input, the draw queue, the image sets, the file mounts, the version check and the text encodings.
#pragma once

// The program's first step (SetProgramStartValues, shell/game_hooks.h, takes it for the game and for
// harnesses that run game code); makes no kit call, so it may run before the kit starts.
void ResetEngineGlobals();
