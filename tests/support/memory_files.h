// Files served from memory through the kit's file hooks, the way archive entries reach the kit: a loader
// that reads them works without any file on disk.
#pragma once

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
    DxInstallFileHooks(&kTable);
  }
  ~MemoryFiles() {
    DxInstallFileHooks(nullptr);
    Files().clear();
  }
  void Add(const std::u16string& path, std::vector<uint8_t> bytes) {
    std::lock_guard<std::mutex> lock(Mutex());
    Files()[path] = std::move(bytes);
  }

 private:
  struct Stream {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
  };
  static std::map<std::u16string, std::vector<uint8_t>>& Files() {
    static std::map<std::u16string, std::vector<uint8_t>> files;
    return files;
  }
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static void* Open(const char16_t* path, int, int, int) {
    std::lock_guard<std::mutex> lock(Mutex());
    auto it = Files().find(path);
    return it == Files().end() ? nullptr : new Stream{it->second, 0};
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
