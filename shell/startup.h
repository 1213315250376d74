// Process start-up before the kit exists: updater hand-over switches, version files, engine configuration,
// archive mount slots, save folder and the screen mode chosen from the desktop size. Its folders and the
// configuration it sets live below it, in engine/game_folders.h and engine/scene_frame.h.
#pragma once

#include <string>
#include <vector>

// Longest wait for the process named by "-pid" before the start-up goes on without it.
inline constexpr int kPredecessorWaitMs = 30000;

void StartUpProcess();

// This process's id in decimal, as handed to "-pid".
std::u16string ProcessIdText();

// The process to wait for: the argument after the first "-pid" that has one, read as leading decimal
// digits. 0 (do not wait) when there is none, or it is no process id, or it is our own.
int PredecessorPidFromArguments(const std::vector<std::u16string>& arguments);
// Waits (bounded) for the process the arguments name.
void WaitForPredecessor(const std::vector<std::u16string>& arguments);

// Moves "Wendle2_Updater.exe.new" over "Wendle2_Updater.exe" in the exe folder when it exists; false only
// when a waiting copy exists and cannot be put in place.
bool InstallNewUpdater();
// The hand-over of the updater installation: true when a copy of the program was started and this
// process must end now; false when start-up goes on into the game.
bool HandOverForUpdaterInstall(const std::vector<std::u16string>& arguments);
// Starts a program for the hand-over. This system has no elevation: both are a plain launch from an
// argument vector, true once the program really runs.
bool LaunchElevated(const std::u16string& program, const std::vector<std::u16string>& arguments);
bool LaunchUnelevated(const std::u16string& program, const std::vector<std::u16string>& arguments);

// Screen mode for a desktop of this size: 1 (1920x1080) when it holds 1920x1080, else 2 (1280x720).
int ScreenModeForDesktop(int desktopWidth, int desktopHeight);
// Stores that mode in the settings and sets the window and configured sizes to it.
void ApplyScreenModeForDesktop(int desktopWidth, int desktopHeight);
