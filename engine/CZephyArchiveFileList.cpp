// Reading, searching and opening the entries of a "PACK" archive; see CZephyArchiveFileList.h.
#include "engine/CZephyArchiveFileList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "engine/byte_cursor.h"
#include "engine/encoding.h"
#include "kit/dx_file.h"
#include "kit/dx_log.h"

namespace {

// How much memory an archive's entry table may take; tests lower it. Its start value lives here, and
// ResetArchiveTableMemoryLimit brings it back.
struct TableMemoryLimit {
  size_t bytes = SIZE_MAX;
} tableMemoryLimit;

constexpr int64_t kHeaderSize = 8;
constexpr int64_t kEntrySize = 80;

// The longest name a table record holds; a longer key matches nothing.
constexpr size_t kMaxNameBytes = sizeof(stPackEntry::name);

// The key Find compares names with, written into key: 'a'-'z' upper-cased, '/' as '\', cut at a zero unit.
// Empty when a unit is 0x80 or more (no stored name byte can equal it) or the key is longer than a name.
std::string_view KeyOfPath(const std::u16string& path, char (&key)[kMaxNameBytes]) {
  size_t length = 0;
  for (char16_t c : path) {
    if (c == 0) break;
    if (c >= 0x80 || length == kMaxNameBytes) return {};
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    key[length++] = c == u'/' ? '\\' : static_cast<char>(c);
  }
  return std::string_view(key, length);
}

// 64-bit size of the open file; the position is left at the start.
int64_t FileSize(kit::RawFile* file) {
  if (DxSeekRawFile(file, 0, 2) != 0) return -1;
  int64_t size = DxTellRawFile(file);
  return DxSeekRawFile(file, 0, 0) == 0 ? size : -1;
}

}  // namespace

void CZephyArchiveFileList::Refuse(const std::u16string& reason) {
  refusal_ = reason;
  kit::LogAdd(u"Archive " + archivePath_ + u": " + reason + u"; not mounted.");
}

bool CZephyArchiveFileList::Load() {
  valid_ = false;
  refusal_.clear();
  {
    std::lock_guard<std::mutex> lock(keptMutex_);
    kept_.reset();  // entries opened from now on read the file as it is now
  }
  entries_.clear();
  index_.clear();
  kit::FileOpenFailure why;
  kit::RawFile* file = kit::OpenRawFile(archivePath_, &why);
  unreadable_ = !file && !why.missing;
  if (!file) {
    if (unreadable_) Refuse(AsciiToWide(why.reason));
    return false;
  }
  uint8_t header[kHeaderSize];
  const int64_t size = FileSize(file);
  const bool headerRead = size >= kHeaderSize && DxReadRawFile(header, sizeof header, 1, file) == 1;
  loader::ByteCursor headerCursor(header, headerRead ? sizeof header : 0);
  const uint8_t* magic = headerCursor.Take(4);
  const uint32_t count = headerCursor.U32();
  bool ok = headerCursor.Ok() && std::memcmp(magic, "PACK", 4) == 0;
  // The count comes from the file: the table it claims must fit in the file before anything is sized by it.
  if (ok && kHeaderSize + kEntrySize * int64_t(count) > size) {
    Refuse(u"the entry count does not fit the file");
    ok = false;
  }
  try {
    ok = ok && ReadTable(file, count);
    DxCloseRawFile(file);
    file = nullptr;
    ok = ok && HoldsItsEntries(size);
    if (ok) BuildIndex();
  } catch (const std::bad_alloc&) {
    // A count that fits a large (even sparse) file can still be more than memory holds.
    if (file) DxCloseRawFile(file);
    entries_ = {};
    index_ = {};
    Refuse(u"the entry table of " + AsciiToWide(std::to_string(count)) + u" entries cannot be held in memory");
    return false;
  }
  if (!ok) {
    entries_.clear();
    index_.clear();
    if (refusal_.empty()) Refuse(size < 0 ? u"its size cannot be read" : u"not a readable \"PACK\" archive");
    return false;
  }
  valid_ = true;
  return true;
}

// The table a chunk at a time, the array growing only with entries that really arrived: nothing is sized
// up front from the count the file claims.
bool CZephyArchiveFileList::ReadTable(kit::RawFile* file, uint32_t count) {
  constexpr uint32_t kChunkEntries = 4096;  // 320 KiB a read
  std::vector<uint8_t> chunk(size_t(std::min(count, kChunkEntries)) * kEntrySize);
  for (uint32_t done = 0; done < count;) {
    const uint32_t ask = std::min(count - done, kChunkEntries);
    if (DxReadRawFile(chunk.data(), kEntrySize, ask, file) != ask) return false;
    if ((entries_.size() + ask) * sizeof(stPackEntry) > tableMemoryLimit.bytes) throw std::bad_alloc();
    // The cursor spans exactly the records read, so no field read below can fail.
    loader::ByteCursor cursor(chunk.data(), size_t(ask) * kEntrySize);
    for (uint32_t i = 0; i < ask; ++i) {
      stPackEntry& e = entries_.emplace_back();
      if (const uint8_t* name = cursor.Take(sizeof e.name)) std::memcpy(e.name, name, sizeof e.name);
      e.offset = cursor.U32();
      e.size = cursor.U32();
    }
    done += ask;
  }
  return true;
}

// A table naming data past the file's end belongs to an archive cut short (a copy or a download that
// stopped): most of what the game loads is missing, so it is refused whole rather than run half-empty.
bool CZephyArchiveFileList::HoldsItsEntries(int64_t archiveSize) {
  int64_t needed = kHeaderSize + kEntrySize * int64_t(entries_.size());
  for (const stPackEntry& e : entries_) needed = std::max(needed, int64_t(e.offset) + int64_t(e.size));
  if (needed <= archiveSize) return true;
  unreadable_ = true;
  Refuse(u"cut short: the file holds " + AsciiToWide(std::to_string(archiveSize)) + u" bytes, its table needs " +
         AsciiToWide(std::to_string(needed)));
  return false;
}

void CZephyArchiveFileList::BuildIndex() {
  index_.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    const stPackEntry& e = entries_[i];
    // Compared within the 72 bytes: a name that fills them has no terminating zero.
    size_t length = strnlen(e.name, sizeof e.name);
    std::string name(e.name, length);
    bool ascii = true;
    for (unsigned char c : name) ascii = ascii && c < 0x80;
    if (ascii) index_.emplace(std::move(name), static_cast<int>(i));  // emplace keeps the first match
  }
}

std::u16string CZephyArchiveFileList::GetEntryArchivePath(int index) {
  return index >= 0 && index < GetCount() ? archivePath_ : std::u16string();
}

uint32_t CZephyArchiveFileList::GetEntrySize(int index) {
  return index >= 0 && index < GetCount() ? entries_[index].size : 0;
}

uint32_t CZephyArchiveFileList::GetEntryOffset(int index) {
  return index >= 0 && index < GetCount() ? entries_[index].offset : 0;
}

int CZephyArchiveFileList::Find(const std::u16string& path, bool flag) {
  if (flag || path.empty()) return -1;
  char buffer[kMaxNameBytes];
  const std::string_view key = KeyOfPath(path, buffer);
  if (key.empty()) return -1;
  auto it = index_.find(key);
  return it == index_.end() ? -1 : it->second;
}

std::shared_ptr<kit::RawFile> CZephyArchiveFileList::KeptArchiveFile(int option1, int option2, int option3) {
  std::lock_guard<std::mutex> lock(keptMutex_);
  if (!kept_) {
    if (kit::RawFile* file = DxOpenRawFile(archivePath_.c_str(), option1, option2, option3))
      kept_.reset(file, DxCloseRawFile);
  }
  return kept_;
}

Tarvo::File::SyncLimitDirectReadFile* CZephyArchiveFileList::OpenEntry(const std::u16string& path, int option1,
                                                                       int option2, int option3) {
  int index = Find(path, false);
  if (index < 0) return nullptr;
  std::shared_ptr<kit::RawFile> archive = KeptArchiveFile(option1, option2, option3);
  if (!archive) return nullptr;
  const int64_t start = entries_[index].offset;
  const int64_t end = start + int64_t(entries_[index].size);
  return new Tarvo::File::SyncLimitDirectReadFile(std::move(archive), archivePath_, start, end);
}

void SetArchiveTableMemoryLimit(size_t bytes) { tableMemoryLimit.bytes = bytes; }

void ResetArchiveTableMemoryLimit() { tableMemoryLimit = {}; }
