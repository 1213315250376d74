// The replay player: plays a parsed replay file into the headless kit, one main-loop turn at a time, and
// makes the run deterministic (manual clock at 1/60 s a frame, loads drained before each frame, a fixed
// random seed). The frame pump calls StepInputReplay first thing (a game hook), so turn F's pump and
// SampleInput see the events of frame F.
#pragma once

#include <string_view>

// Seed of the random generator for every replayed run.
inline constexpr unsigned kReplayRandomSeed = 20240601u;

// Starts replaying the text, from the next StepInputReplay on. A malformed text is refused whole: the
// reason and its line number go to the log and quit is requested, so the run ends at its first frame pump.
// Returns whether the replay runs.
bool StartInputReplay(std::string_view text);
// QUILLMOOR_INPUT=<file>: the replay of that file, only together with QUILLMOOR_HEADLESS=1 (otherwise
// refused with a log line and the game runs as usual). A relative path is taken from the game's folder.
// Returns whether a replay runs.
bool StartInputReplayFromEnvironment();
bool InputReplayActive();

// One turn of the replay, before the frame pump's own work: drains the loads (the kit's loading threads and
// the step loaders, bounded in real time), moves the clock one frame on, injects the events due (standing
// still on an unmet `wait scene`), and logs a change of g_Scene or of g_StagePlaySubState with the frame.
// Does nothing while no replay runs.
void StepInputReplay();

// The replay frame of the current turn (counted from 1, leaving out turns spent waiting); 0 before the
// first turn.
int InputReplayFrame();

// Virtual-screen pixels (1920 x 1080) to window pixels through the configured window size, the inverse of
// SampleInput's mapping: exact at 1920 x 1080, within one pixel at smaller sizes.
int ReplayVirtualToWindowX(int x);
int ReplayVirtualToWindowY(int y);

// Stops any replay and takes its step out of the frame pump (the kit goes back to its real clock when the
// replay had set the manual one).
void ResetInputReplay();
