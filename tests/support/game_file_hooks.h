// The game's file hooks installed for a test, so every load the kit makes goes through the mounts as in the
// game: their opens counted, and one path, when named, opening nothing, as if deleted from the data.
#pragma once

#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

#include "engine/file_mount.h"
#include "kit/dx_file.h"

namespace testsupport {

class GameFileHooks {
 public:
  explicit GameFileHooks(std::u16string missing = {}) {
    // The engine's own hooks in the slots it fills, the open in front of them.
    static const stFileHookTable kTable = {
        Open,    FileHookClose,     FileHookTell,   FileHookSeek, FileHookRead, FileHookEof, nullptr,
        nullptr, FileHookChangeDir, FileHookGetDir, nullptr,      nullptr,      nullptr,     nullptr};
    Count() = 0;
    Missing() = std::move(missing);
    DxInstallFileHooks(&kTable);
  }
  ~GameFileHooks() {
    DxInstallFileHooks(nullptr);
    Missing().clear();
  }
  GameFileHooks(const GameFileHooks&) = delete;
  GameFileHooks& operator=(const GameFileHooks&) = delete;
  // The opens asked for since the hooks were installed, of any path.
  int Opens() const { return Count(); }

 private:
  static std::atomic<int>& Count() {
    static std::atomic<int> opens{0};
    return opens;
  }
  // Set before the hooks are installed and cleared after they are gone: the loading threads only read it.
  static std::u16string& Missing() {
    static std::u16string path;
    return path;
  }
  static void* Open(const char16_t* path, int option1, int option2, int option3) {
    ++Count();
    if (path && !Missing().empty() && path == Missing()) {
      errno = ENOENT;
      return nullptr;
    }
    return FileHookOpen(path, option1, option2, option3);
  }
};

}  // namespace testsupport
