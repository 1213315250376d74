// Talk scripts for tests: text with or without the UTF-8 byte-order mark, written as loose files into a
// temporary folder or packed into a PACK archive that a mount serves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/file_mount.h"
#include "engine/scene_frame.h"
#include "tests/support/temp_folder.h"
#include "tools/pack/pack_writer.h"

namespace testsupport {

inline const std::string kBom = "\xEF\xBB\xBF";

inline std::string WithBom(const std::string& text) { return kBom + text; }

// Serves script files from a folder (loose files, the folder mounted as the game mounts its data folder) or
// from an archive mounted over it, with the current directory set to the folder so relative paths resolve
// there too. Restores the mounts and directory when it ends.
class ScriptFiles {
 public:
  explicit ScriptFiles(bool archived = false) : archived_(archived) {
    ResetFileMountState();
    g_EngineReady = 0;
    oldDir_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.Path());
    if (archived_) {
      g_BaseDir = folder_.WidePath();
      SetMountSlot(0, u"", u"scripts.bin");
    } else {
      SetMountSlot(0, folder_.WidePath().c_str(), u"");
      MountSlot(0);
    }
  }
  ~ScriptFiles() {
    ResetFileMountState();
    std::error_code ignored;
    std::filesystem::current_path(oldDir_, ignored);
  }
  ScriptFiles(const ScriptFiles&) = delete;
  ScriptFiles& operator=(const ScriptFiles&) = delete;

  // Adds a file (name relative, '/' separated); in archive mode it is packed when Publish runs.
  void Add(const std::string& name, const std::string& bytes) {
    if (archived_) {
      items_.push_back({pack::PackEntryName(name), std::vector<uint8_t>(bytes.begin(), bytes.end())});
    } else {
      folder_.Write(name, bytes);
    }
  }
  // Writes and mounts the archive (archive mode); call after the last Add.
  void Publish() {
    if (!archived_) return;
    folder_.WriteBytes("scripts.bin", pack::WritePackArchive(items_));
    DestroyMounts();
    MountSlot(0);
  }
  const TempFolder& Folder() const { return folder_; }

 private:
  bool archived_;
  TempFolder folder_;
  std::filesystem::path oldDir_;
  std::vector<pack::PackItem> items_;
};

}  // namespace testsupport
