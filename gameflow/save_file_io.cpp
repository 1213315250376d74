// Reading and writing the files of the save folder: whole-file reads through the kit's raw files with a
// size cap, whole-file atomic writes, and unreadable files set aside under a ".bad" name.
#include <string>

#include "engine/startup.h"
#include "gameflow/save_files.h"
#include "kit/dx_file.h"
#include "kit/dx_log.h"
#include "kit/file_write.h"
#include "kit/process.h"

namespace {

// More than enough ".N.bad" names; past them the file stays where it is.
constexpr int kMaxBadCopies = 1000;

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string PathOf(const std::string& name) { return g_SaveFolder + Wide(name); }

// The first name of "<name>.bad", "<name>.1.bad", "<name>.2.bad", ... that no file has; empty when all do.
std::string FreeBadName(const std::string& name) {
  if (!kit::FileExists(PathOf(name + ".bad"))) return name + ".bad";
  for (int n = 1; n <= kMaxBadCopies; ++n) {
    const std::string candidate = name + "." + std::to_string(n) + ".bad";
    if (!kit::FileExists(PathOf(candidate))) return candidate;
  }
  return {};
}

}  // namespace

SaveFileRead ReadSaveFolderFile(const char* name, std::vector<uint8_t>& bytes, SaveFileError& error) {
  bytes.clear();
  if (g_SaveFolder.empty()) return SaveFileRead::Missing;
  DxRawFile* file = DxOpenRawFile(PathOf(name).c_str(), 0, 0, 0);
  if (!file) return SaveFileRead::Missing;
  const int64_t size = DxSeekRawFile(file, 0, 2) == 0 ? DxTellRawFile(file) : -1;
  SaveFileRead result = SaveFileRead::Unreadable;
  if (size < 0 || DxSeekRawFile(file, 0, 0) != 0) {
    error = {"its size cannot be read", 0};
  } else if (size > kMaxSaveFileBytes) {
    error = {std::to_string(size) + " bytes, more than a save file can hold; not read", 0};
  } else {
    bytes.resize(static_cast<size_t>(size));
    if (DxReadRawFile(bytes.data(), 1, bytes.size(), file) == bytes.size()) result = SaveFileRead::Read;
    else error = {"the read failed", 0};
  }
  DxCloseRawFile(file);
  return result;
}

void SetAsideUnreadableFile(const char* name, const SaveFileError& error) {
  const std::string what =
      std::string(name) + ": unreadable at byte " + std::to_string(error.offset) + " (" + error.reason + ")";
  const std::string badName = FreeBadName(name);
  if (badName.empty() || !kit::RenameWithoutReplace(PathOf(name), PathOf(badName))) {
    DxLogAddUtf8(what + "; it could not be set aside and is left in place; nothing of it is used");
    return;
  }
  DxLogAddUtf8(what + "; kept as " + badName + "; nothing of it is used");
}

bool WriteSaveFolderFile(const char* name, const std::vector<uint8_t>& bytes) {
  if (g_SaveFolder.empty()) {
    DxLogAddUtf8(std::string(name) + ": not written, no save folder is set");
    return false;
  }
  std::string reason;
  if (kit::WriteFileWhole(PathOf(name), bytes, &reason)) return true;
  DxLogAddUtf8(std::string(name) + ": not written (" + reason + "); the previous file is kept");
  return false;
}
