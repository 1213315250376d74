// The game's folders: the executable's, which every game-relative path means, and the save folder beside
// it, where every file the program writes goes.
#pragma once

#include <string>

// The folder "save" beside the executable, with a trailing separator; set by the start-up.
extern std::u16string g_SaveFolder;

// The executable's folder without a trailing separator ("." when it cannot be had).
std::u16string GetExeFolder();
std::u16string GetSaveFolderPath();

// The one place the globals of this file get their start values.
void ResetGameFolderState();
