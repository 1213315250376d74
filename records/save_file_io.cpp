// Reading and writing the files of the save folder: whole-file reads of the kit's raw files with a size
// cap, whole-file atomic writes, unreadable files set aside under a ".bad" name, and files that are there
// but cannot be read kept from every write of the run.
#include <set>
#include <string>

#include "engine/encoding.h"
#include "engine/game_folders.h"
#include "engine/read_file.h"
#include "engine/whole_file.h"
#include "kit/dx_file.h"
#include "kit/dx_log.h"
#include "kit/file_write.h"
#include "kit/process.h"
#include "records/save_files.h"

namespace {

// More than enough ".N.bad" names; past them the file stays where it is.
constexpr int kMaxBadCopies = 1000;

// Files of this run that are there but could not be read. Writing one would replace a save the game never
// saw (a file made unreadable by its mode, a symlink loop) with a new game's defaults.
std::set<std::string> keptFiles;

std::u16string PathOf(const std::string& name) { return g_SaveFolder + AsciiToWide(name); }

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
  const std::u16string path = PathOf(name);
  kit::FileOpenFailure failure;
  kit::RawFile* stream = kit::OpenRawFile(path, &failure);
  if (!stream && failure.missing) return SaveFileRead::Missing;
  if (!stream) {
    KeepInaccessibleFile(name, failure.reason);
    return SaveFileRead::Inaccessible;
  }
  Tarvo::File::SyncDirectReadFile file(stream, path);
  loader::WholeFile whole = loader::ReadWholeFile(&file, kMaxSaveFileBytes);
  if (whole.failure == loader::kAboveTheCap) {
    error = {whole.failure, 0};
    return SaveFileRead::Unreadable;
  }
  if (!whole.Read()) {
    KeepInaccessibleFile(name, std::string("the read failed: ") + whole.failure);
    return SaveFileRead::Inaccessible;
  }
  keptFiles.erase(name);  // readable again: what is loaded now came from it
  bytes = std::move(whole.bytes);
  return SaveFileRead::Read;
}

void KeepInaccessibleFile(const char* name, const std::string& reason) {
  if (!keptFiles.insert(name).second) return;
  kit::LogAddUtf8(std::string(name) + ": cannot be read (" + reason +
                  "); the defaults are used, and the file is left as it is: nothing is written over it in this run");
}

void SetAsideUnreadableFile(const char* name, const SaveFileError& error) {
  const std::string what =
      std::string(name) + ": unreadable at byte " + std::to_string(error.offset) + " (" + error.reason + ")";
  const std::string badName = FreeBadName(name);
  if (badName.empty() || !kit::RenameWithoutReplace(PathOf(name), PathOf(badName))) {
    kit::LogAddUtf8(what + "; it could not be set aside and is left in place; nothing of it is used");
    return;
  }
  kit::LogAddUtf8(what + "; kept as " + badName + "; nothing of it is used");
}

bool WriteSaveFolderFile(const char* name, const std::vector<uint8_t>& bytes) {
  if (g_SaveFolder.empty()) {
    kit::LogAddUtf8(std::string(name) + ": not written, no save folder is set");
    return false;
  }
  if (keptFiles.count(name)) return false;  // said when it could not be read
  std::string reason;
  if (kit::WriteFileWhole(PathOf(name), bytes, &reason)) return true;
  kit::LogAddUtf8(std::string(name) + ": not written (" + reason + "); the previous file is kept");
  return false;
}

void ResetSaveFolderFiles() { keptFiles.clear(); }
