// The byte formats of the save files, apart from reading and writing the files: msgpack writers that
// build each file whole in memory, and readers for save.dat and globalsave.dat over bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "records/save_data.h"

// Why a file could not be read, and the byte offset of the item where that was found.
struct SaveFileError {
  std::string reason;
  size_t offset = 0;
};

// Convert the file's elements into record under the lenient rules of both files: every integer encoding
// whose value fits a signed 32-bit int; at every level an array no longer than its member (a shorter one
// fills the leading entries, the rest stays); a record array shorter than the member list (the later
// members stay) or longer (the extra elements are ignored). False for anything else, with record partly
// converted: callers decode into a scratch copy.
bool DecodeSaveFile(const uint8_t* data, size_t size, stSaveData& record, SaveFileError& error);
bool DecodeGlobalSaveFile(const uint8_t* data, size_t size, stGlobalSaveData& record, SaveFileError& error);

// The whole file: the version stamp, then the stored members in file order, every integer and array
// header in msgpack's shortest form and every array at its full size.
std::vector<uint8_t> EncodeSaveFile(const stSaveData& record);
std::vector<uint8_t> EncodeGlobalSaveFile(const stGlobalSaveData& record);
std::vector<uint8_t> EncodeResultSaveFile(const int (&playCounts)[kSaveWorlds][kSaveShortStages],
                                          const int (&reserved)[kSaveWorlds][kSaveShortStages],
                                          const std::string& note);
// No stamp: one array of the ids in ascending order.
std::vector<uint8_t> EncodeAchievements(const std::set<int>& ids);

// Files of the save folder (g_SaveFolder), by ASCII name. Nothing is read or written while no save
// folder is set.
//   Missing      nothing is there (a first start)
//   Inaccessible something is there but cannot be opened or read (no permission, a symlink loop, a folder
//                or FIFO in its place, a failing read): logged once with the reason, and the file is kept
//                from every write of this run, since the data in memory did not come from it
//   Unreadable   larger than kMaxSaveFileBytes, refused unread (error says why): set it aside
//   Read         bytes holds the whole file
enum class SaveFileRead { Missing, Inaccessible, Unreadable, Read };
inline constexpr int64_t kMaxSaveFileBytes = int64_t(4) << 20;
SaveFileRead ReadSaveFolderFile(const char* name, std::vector<uint8_t>& bytes, SaveFileError& error);
// Marks a file that is there but could not be opened or read, for readers that do not go through
// ReadSaveFolderFile: logged with the reason (once per run and file), and no later write of this run
// replaces it.
void KeepInaccessibleFile(const char* name, const std::string& reason);
// Renames an unreadable file aside to "<name>.bad", or the first free "<name>.N.bad", so no later save
// overwrites it, and logs the reason and the offset.
void SetAsideUnreadableFile(const char* name, const SaveFileError& error);
// Writes the file whole; a failure is logged with the file name and the reason, and leaves the old file.
// False, writing nothing, for a file kept by KeepInaccessibleFile.
bool WriteSaveFolderFile(const char* name, const std::vector<uint8_t>& bytes);
// Forgets the kept files (a new run).
void ResetSaveFolderFiles();
