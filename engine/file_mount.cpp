// Mount slots and file opening.
#include "engine/file_mount.h"

std::u16string g_BaseDir;

// No archive is mounted yet: the kit reads loose files.
void InstallFileHookTable() {}
void SetMountSlot(int, const char16_t*, const char16_t*) {}
void MountSlot(int) {}
void DestroyMounts() {}
