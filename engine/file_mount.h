// Mount slots over "PACK" archives and folders, the kit's file hooks and the opening of game files.
#pragma once

#include <string>

// Base folder of the virtual file system, without a trailing separator.
extern std::u16string g_BaseDir;

// Hands the file-hook table to the kit so every file it opens comes through the game's file opening.
void InstallFileHookTable();
void MountSlot(int slot);
// Destroys every mount and empties the mount table.
void DestroyMounts();
