// The executable's folder and the save folder beside it.
#include "engine/game_folders.h"

#include "kit/process.h"

// Finds the executable's folder by cutting the kit's executable path at its last slash or
// backslash, and builds the save folder path beside it.
std::u16string g_SaveFolder;

std::u16string GetExeFolder() {
  const std::u16string path = kit::ExecutablePath();
  const size_t slash = path.find_last_of(u"/\\");
  // A path with no separator gives "."; a path such as "/game" has its slash at index 0, so it
  // gives "/" rather than an empty folder.
  if (path.empty() || slash == std::u16string::npos) return u".";
  return slash == 0 ? u"/" : path.substr(0, slash);
}

std::u16string GetSaveFolderPath() { return GetExeFolder() + u"/save/"; }

void ResetGameFolderState() { g_SaveFolder.clear(); }
