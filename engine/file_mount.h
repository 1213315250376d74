// Mount slots over "PACK" archives and folders, the kit's file hooks and the opening of game files.
#pragma once

#include <string>

// Base folder of the virtual file system, without a trailing separator.
extern std::u16string g_BaseDir;

// Hands the file-hook table to the kit so every file it opens comes through the game's file opening.
void InstallFileHookTable();
// Configures a mount slot (0..15) before the engine is ready: a folder and the archive over it.
void SetMountSlot(int slot, const char16_t* dir, const char16_t* archiveFile);
void MountSlot(int slot);
// Destroys every mount and empties the mount table.
void DestroyMounts();
