// Files served from memory through the kit's file hooks, the way archive entries reach the kit: a loader
// that reads them works without any file on disk.
#pragma once

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "kit/dx_file.h"

namespace fixtures {

class MemoryFiles {
 public:
  MemoryFiles() {
    static const stFileHookTable kTable = {Open, Close, Tell, Seek, Read, Eof, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr};
    Files().clear();
    OpenCount() = 0;
    DxInstallFileHooks(&kTable);
  }
  ~MemoryFiles() {
    DxInstallFileHooks(nullptr);
    Files().clear();
  }
  void Add(const std::u16string& path, std::vector<uint8_t> bytes) { AddVersions(path, {std::move(bytes)}); }
  // Each open of the path takes the next of these contents and the last stays: a file rewritten while it
  // is read.
  void AddVersions(const std::u16string& path, std::vector<std::vector<uint8_t>> versions) {
    std::lock_guard<std::mutex> lock(Mutex());
    Files()[path] = std::move(versions);
  }
  // The opens asked for since the hooks were installed, of any path.
  int Opens() const {
    std::lock_guard<std::mutex> lock(Mutex());
    return OpenCount();
  }

 private:
  struct Stream {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
  };
  static std::map<std::u16string, std::vector<std::vector<uint8_t>>>& Files() {
    static std::map<std::u16string, std::vector<std::vector<uint8_t>>> files;
    return files;
  }
  static int& OpenCount() {
    static int opens = 0;
    return opens;
  }
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static void* Open(const char16_t* path, int, int, int) {
    std::lock_guard<std::mutex> lock(Mutex());
    ++OpenCount();
    auto it = Files().find(path);
    if (it == Files().end() || it->second.empty()) return nullptr;
    std::vector<std::vector<uint8_t>>& versions = it->second;
    auto* stream = new Stream{versions.front(), 0};
    if (versions.size() > 1) versions.erase(versions.begin());
    return stream;
  }
  static int Close(void* s) {
    delete static_cast<Stream*>(s);
    return 0;
  }
  static int64_t Tell(void* s) { return static_cast<int64_t>(static_cast<Stream*>(s)->pos); }
  static int Seek(void* s, int64_t offset, int origin) {
    auto* st = static_cast<Stream*>(s);
    int64_t base = origin == 0 ? 0 : origin == 1 ? static_cast<int64_t>(st->pos) : static_cast<int64_t>(st->bytes.size());
    int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(st->bytes.size())) return -1;
    st->pos = static_cast<size_t>(target);
    return 0;
  }
  static size_t Read(void* buffer, size_t block, size_t count, void* s) {
    auto* st = static_cast<Stream*>(s);
    if (!block) return 0;
    size_t blocks = std::min(count, (st->bytes.size() - st->pos) / block);
    std::copy_n(st->bytes.data() + st->pos, blocks * block, static_cast<uint8_t*>(buffer));
    st->pos += blocks * block;
    return blocks;
  }
  static int Eof(void* s) {
    auto* st = static_cast<Stream*>(s);
    return st->pos >= st->bytes.size() ? -1 : 0;
  }
};

}  // namespace fixtures
