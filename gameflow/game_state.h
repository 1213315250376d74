// The game state at program start: every process-wide record of the game gets its start values here, in
// one fixed order, before the start-up reads any file; nothing relies on the order of constructors.
#pragma once

// Runs before StartUpProcess; also returns the records to their start values for tests.
void InitGameState();
