// CZephyArchiveFileList: the entry table of one "PACK" archive, read once at mount time, with a name index
// for Find. Entries are read through one file of the archive kept open from the first entry opened on.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/read_file.h"

// One 80-byte record of the table: name (upper case, '\' separators, zero-padded, not always terminated
// within its 72 bytes), then the data's offset from the start of the archive file and its size.
struct stPackEntry {
  char name[72];
  uint32_t offset;
  uint32_t size;
};
static_assert(sizeof(stPackEntry) == 80, "stPackEntry is the 80-byte record of the archive table");

class CZephyArchiveFileList {
 public:
  CZephyArchiveFileList(const std::u16string& archivePath, const std::u16string& mountDir)
      : archivePath_(archivePath), mountDir_(mountDir) {}
  virtual ~CZephyArchiveFileList() = default;

  // Reads the header and the table of the archive file. False when the file is missing, cannot be opened
  // (logged with the reason), is short, not "PACK", claims more entries than it can hold, has a table
  // memory cannot hold, or names data past its end (each logged; the last with the file's size and the
  // size its table needs).
  bool Load();
  bool IsValid() const { return valid_; }
  // The last Load found the file there but could not open it (no permission, a symlink loop, a folder), or
  // found it cut short: its table names data past its end.
  bool IsUnreadable() const { return unreadable_; }
  // Why the last Load refused a file that is there, as logged ("not a readable "PACK" archive"); empty when
  // it loaded or the file is missing.
  const std::u16string& Refusal() const { return refusal_; }

  virtual int GetCount() { return static_cast<int>(entries_.size()); }
  // The archive's path for an index below the count, else the empty string.
  virtual std::u16string GetEntryArchivePath(int index);
  virtual std::u16string GetEntryFilePath(int index) { return GetEntryArchivePath(index); }
  // 0 out of range.
  virtual uint32_t GetEntrySize(int index);
  virtual uint32_t GetEntryOffset(int index);
  // Index of the first entry whose name equals the path upper-cased ('a'-'z' only) with '/' turned into
  // '\'; -1 when none does, when the path is empty or when flag is true. Names with bytes of 0x80 or more
  // are never found.
  virtual int Find(const std::u16string& path, bool flag);
  virtual std::u16string GetArchivePath() { return archivePath_; }

  // A new read file over the entry, or null when the path is not found or the archive cannot be opened.
  // Safe from several threads at once; the file may outlive the list.
  Tarvo::File::SyncLimitDirectReadFile* OpenEntry(const std::u16string& path, int option1, int option2,
                                                  int option3);

 private:
  // Hashes and compares names as views, so Find looks a key up without building a string.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };

  // Appends count records from the file; false when fewer arrive. Throws std::bad_alloc when the table
  // cannot be held.
  bool ReadTable(kit::RawFile* file, uint32_t count);
  // Keeps the reason and logs it with the archive's path.
  void Refuse(const std::u16string& reason);
  // True when every entry's data lies inside the file; else refused as cut short, and unreadable.
  bool HoldsItsEntries(int64_t archiveSize);
  void BuildIndex();
  std::shared_ptr<kit::RawFile> KeptArchiveFile(int option1, int option2, int option3);

  bool valid_ = false;
  bool unreadable_ = false;
  std::u16string refusal_;
  std::vector<stPackEntry> entries_;
  std::u16string archivePath_;
  std::u16string mountDir_;
  // Name bytes -> index of the first entry with that name; only entries that Find can ever match.
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> index_;
  std::mutex keptMutex_;
  std::shared_ptr<kit::RawFile> kept_;  // the archive file entries read from; opened on first use
};

// Memory in bytes the entry array of one archive may grow to; growing past it fails as an allocation
// failure does (the mount is refused). No limit but the allocator's by default; tests lower it to reach
// that failure without a huge file. ResetFileMountState restores the default.
void SetArchiveTableMemoryLimit(size_t bytes);
void ResetArchiveTableMemoryLimit();
