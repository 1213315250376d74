// Mount slots and file opening.
#include "engine/file_mount.h"

std::u16string g_BaseDir;

// No archive is mounted yet: the kit reads loose files.
void InstallFileHookTable() {}
void MountSlot(int) {}
void DestroyMounts() {}
