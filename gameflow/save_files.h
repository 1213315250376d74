// The byte formats of the save files, apart from reading and writing the files: msgpack writers that
// build each file whole in memory, and readers for save.dat and globalsave.dat over bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "gameflow/save_data.h"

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
enum class SaveFileRead { Missing, Unreadable, Read };
// Reads the whole file. Missing when it cannot be opened; Unreadable (error says why) when it is larger
// than kMaxSaveFileBytes, which is refused unread, or the read fails.
inline constexpr int64_t kMaxSaveFileBytes = int64_t(4) << 20;
SaveFileRead ReadSaveFolderFile(const char* name, std::vector<uint8_t>& bytes, SaveFileError& error);
// Renames an unreadable file aside to "<name>.bad", or the first free "<name>.N.bad", so no later save
// overwrites it, and logs the reason and the offset.
void SetAsideUnreadableFile(const char* name, const SaveFileError& error);
// Writes the file whole; a failure is logged with the file name and the reason, and leaves the old file.
bool WriteSaveFolderFile(const char* name, const std::vector<uint8_t>& bytes);
