// Reading, searching and opening the entries of a "PACK" archive; see CZephyArchiveFileList.h.
#include "engine/CZephyArchiveFileList.h"

#include <cstring>
#include <string>

#include "engine/byte_cursor.h"
#include "kit/dx_log.h"

namespace {

constexpr int64_t kHeaderSize = 8;
constexpr int64_t kEntrySize = 80;

void LogArchive(const std::u16string& path, const char16_t* reason) {
  kit::LogAdd((u"Archive " + path + u": " + reason).c_str());
}

// The key Find compares names with: 'a'-'z' upper-cased, '/' as '\', cut at a zero unit. Empty when a unit
// is 0x80 or more, since no stored name byte can equal it.
std::string KeyOfPath(const std::u16string& path) {
  std::string key;
  key.reserve(path.size());
  for (char16_t c : path) {
    if (c == 0) break;
    if (c >= 0x80) return {};
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    key += c == u'/' ? '\\' : static_cast<char>(c);
  }
  return key;
}

// 64-bit size of the open file; the position is left at the start.
int64_t FileSize(kit::RawFile* file) {
  if (DxSeekRawFile(file, 0, 2) != 0) return -1;
  int64_t size = DxTellRawFile(file);
  return DxSeekRawFile(file, 0, 0) == 0 ? size : -1;
}

}  // namespace

bool CZephyArchiveFileList::Load() {
  valid_ = false;
  entries_.clear();
  index_.clear();
  kit::RawFile* file = DxOpenRawFile(archivePath_.c_str(), 0, 0, 0);
  if (!file) return false;
  uint8_t header[kHeaderSize];
  const int64_t size = FileSize(file);
  bool ok = size >= kHeaderSize && DxReadRawFile(header, sizeof header, 1, file) == 1;
  loader::ByteCursor in(header, sizeof header);
  ok = ok && std::memcmp(in.Take(4), "PACK", 4) == 0;
  const uint32_t count = ok ? in.U32() : 0;
  // The count comes from the file: the table it claims must fit in the file before anything is sized by it.
  if (ok && kHeaderSize + kEntrySize * int64_t(count) > size) {
    LogArchive(archivePath_, u"the entry count does not fit the file; not mounted.");
    ok = false;
  }
  std::vector<uint8_t> table;
  if (ok) {
    table.resize(size_t(kEntrySize) * count);
    ok = DxReadRawFile(table.data(), size_t(kEntrySize), count, file) == count;
  }
  DxCloseRawFile(file);
  if (!ok) {
    if (size >= 0) LogArchive(archivePath_, u"not a readable \"PACK\" archive; not mounted.");
    return false;
  }
  ReadEntries(table);
  BuildIndex(size);
  valid_ = true;
  return true;
}

void CZephyArchiveFileList::ReadEntries(const std::vector<uint8_t>& table) {
  loader::ByteCursor in(table.data(), table.size());
  entries_.resize(table.size() / size_t(kEntrySize));
  for (stPackEntry& e : entries_) {
    std::memcpy(e.name, in.Take(sizeof e.name), sizeof e.name);
    e.offset = in.U32();
    e.size = in.U32();
  }
}

void CZephyArchiveFileList::BuildIndex(int64_t archiveSize) {
  index_.reserve(entries_.size());
  int outside = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const stPackEntry& e = entries_[i];
    // An entry whose window leaves the file would read other data or nothing; it is never opened.
    if (int64_t(e.offset) + int64_t(e.size) > archiveSize) {
      ++outside;
      continue;
    }
    // Compared within the 72 bytes: a name that fills them has no terminating zero.
    size_t length = strnlen(e.name, sizeof e.name);
    std::string name(e.name, length);
    bool ascii = true;
    for (unsigned char c : name) ascii = ascii && c < 0x80;
    if (ascii) index_.emplace(std::move(name), static_cast<int>(i));  // emplace keeps the first match
  }
  if (outside > 0) {
    std::u16string reason = u"entries with data outside the file are ignored: ";
    for (char c : std::to_string(outside)) reason += static_cast<char16_t>(c);
    LogArchive(archivePath_, reason.c_str());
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
  std::string key = KeyOfPath(path);
  if (key.empty()) return -1;
  auto it = index_.find(key);
  return it == index_.end() ? -1 : it->second;
}

Tarvo::File::SyncLimitDirectReadFile* CZephyArchiveFileList::OpenEntry(const std::u16string& path, int option1,
                                                                       int option2, int option3) {
  int index = Find(path, false);
  if (index < 0) return nullptr;
  kit::RawFile* stream = DxOpenRawFile(archivePath_.c_str(), option1, option2, option3);
  if (!stream) return nullptr;
  const int64_t start = entries_[index].offset;
  const int64_t end = start + int64_t(entries_[index].size);
  if (DxSeekRawFile(stream, start, 0) != 0) {
    DxCloseRawFile(stream);
    stream = nullptr;
  }
  return new Tarvo::File::SyncLimitDirectReadFile(stream, archivePath_, start, end);
}
