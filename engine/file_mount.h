// Mount slots over "PACK" archives and folders, the compressed-name lists, the in-memory file registry, the
// one function that turns a path into an open read file, and the file-hook table that sends every file
// the kit opens through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/CZephyArchiveFileList.h"
#include "engine/read_file.h"

// A configured slot: dir ('/' separators, ends in '/' unless empty) and archive file name.
struct stMountSlot {
  std::u16string dir;
  std::u16string archive;
};

// One name of compression.dat: its Shift-JIS bytes as stored and two values kept but never read.
struct stCompressedFileEntry {
  std::string name;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
};
using CompressedNameMap = std::unordered_map<std::u16string, stCompressedFileEntry>;

// A live mount: an archive table (null for a folder-only mount), its dir and its compressed names.
struct stMount {
  std::shared_ptr<CZephyArchiveFileList> table;
  std::u16string dir;
  CompressedNameMap compressed;
};

constexpr int kMountSlotCount = 16;

// Base folder of the virtual file system, without a trailing separator.
extern std::u16string g_BaseDir;
extern stMountSlot g_MountSlots[kMountSlotCount];
// Written only at engine initialisation and teardown; read without a lock by every open on any thread.
extern std::vector<stMount> g_Mounts;
// Path -> kit file-read handle whose memory serves the path; guarded by g_MemoryFileMutex.
extern std::unordered_map<std::u16string, int> g_MemoryFileRegistry;
extern std::mutex g_MemoryFileMutex;
// When set, OpenReadFile never opens loose files.
extern uint8_t g_ArchiveOnly;

// Configures slot 0..15 before the engine is ready (ignored afterwards): '\' become '/', and a non-empty
// dir gets a trailing '/'.
void SetMountSlot(int slot, const char16_t* dir, const char16_t* archiveFile);
// Mounts the archive of a slot, or its folder alone when the archive cannot be read. False when the
// archive is there but cannot be opened and no folder stands in for it: the data the slot was given
// cannot be reached. An archive that is there but refused puts "<archive> is refused (<reason>)" in *refusal.
bool MountSlot(int slot, std::u16string* refusal = nullptr);
// The files the game loads first (paths as OpenReadFile takes them), which the mounts must all give; set by
// the start-up before the engine exists, as the slots are. None, and nothing checked, at first.
void SetStartUpDataFiles(std::vector<std::u16string> paths);
// Mounts slots 0..15 in order. Empty when the game's data can be read; else why not: each archive that
// was there but refused, with its reason (and what a folder standing in for it lacks); else that no slot's
// archive or folder was found; else which start-up files what was found lacks. The data cannot be read when
// MountSlot fails for a slot, or when a start-up file does not open.
std::u16string MountAllSlots();
// Destroys every mount and empties the mount table.
void DestroyMounts();
// Back to the start: no slots, no mounts, no start-up files, empty registry and base folder, loose files
// allowed.
void ResetFileMountState();

// The compressed names of a slot: compression.dat from the archive (table not null) or the slot's dir.
CompressedNameMap LoadCompressionList(int slot, CZephyArchiveFileList* table);
// The compressed names in the bytes of a compression.dat; source names it in the log. A malformed list is
// logged; a broken element ends the list there, keeping the names before it.
CompressedNameMap ParseCompressionList(const std::vector<uint8_t>& bytes, const std::u16string& source);

// The longest path, in UTF-16 units, the image and sound loads take: a path buffer of 1,024 units with its
// terminator. A longer path is refused whole, never cut (cut, it could name another file), and a talk
// script's path bound is derived from it.
inline constexpr size_t kMaxFilePathUnits = 1023;

// Opens a path through the registry, the mounts in slot order and the disk; a new read file owned by the
// caller, or null. The options are passed to the kit's raw-file opens unchanged.
Tarvo::File::IReadFile* OpenReadFile(const char16_t* path, int option1, int option2, int option3);
// What OpenReadFileWithReason found: the file, whether a mount (or the registry) served it rather than the
// loose-disk fallback, and when nothing opened, why: the reason of the first place that has the path but
// could not read it ("Permission denied", "a folder, not a regular file"), else "No such file or directory".
struct ReadFileOpening {
  std::unique_ptr<Tarvo::File::IReadFile> file;
  bool mounted = false;
  std::string failure;
};
// OpenReadFile (with SyncReadFile's options) telling where the file came from or why it did not open.
ReadFileOpening OpenReadFileWithReason(const char16_t* path);
// Which file OpenReadFile would open for path, found by the same search without opening anything: the
// registry's key, an archive's entry or a loose file's device and file numbers, as text. Every path that
// opens one file gets the same text, whatever its case and whether a mount folder or the game folder
// leads to it; empty when nothing would open.
std::u16string ReadFileIdentity(const char16_t* path);
// Replaces every from unit by to, in place.
void ReplaceWideChar(std::u16string& text, char16_t from, char16_t to);

// Hands the 14-entry hook table to the kit so every file it opens comes through OpenReadFile.
void InstallFileHookTable();
void* FileHookOpen(const char16_t* path, int option1, int option2, int option3);
int FileHookClose(void* stream);
int64_t FileHookTell(void* stream);
int FileHookSeek(void* stream, int64_t offset, int origin);
size_t FileHookRead(void* buffer, size_t blockSize, size_t blockCount, void* stream);
int FileHookEof(void* stream);
int FileHookChangeDir(const char16_t* path);
int FileHookGetDir(char16_t* buffer, size_t capacity);
