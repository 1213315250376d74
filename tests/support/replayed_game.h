// The whole game run in process from a scratch view of the built game folder (its entries linked, the
// executable's place and the save folder its own), so a replayed run writes its save files and log where
// nothing else looks. Main loop, kit headless; the sound log records every music file opened.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "kit/dx_log.h"
#include "kit/testing/process.h"
#include "kit/testing/sound_log.h"
#include "records/bgm.h"
#include "support/main_loop_fixture.h"
#include "support/temp_folder.h"

namespace testsupport {

// Sets an environment variable for the test's length and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ReplayedGame : public HeadlessMainLoop {
 protected:
  void SetUp() override {
    HeadlessMainLoop::SetUp();
    oldDir_ = std::filesystem::current_path();
    for (const auto& entry : std::filesystem::directory_iterator(QUILLMOOR_GAME_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name != "quillmoor" && name != "save")
        std::filesystem::create_symlink(entry.path(), std::filesystem::path(folder_.Path()) / name);
    }
    kit::testing::SetExecutablePath(folder_.WideFile("quillmoor"));
    kit::testing::StartSoundLog();
  }
  void TearDown() override {
    ResetBgm();
    HeadlessMainLoop::TearDown();
    kit::testing::StopSoundLog();
    kit::testing::ClearProcessOverrides();
    DxSetLogFolder(nullptr);
    std::filesystem::current_path(oldDir_);
  }

  // The game's log so far, for failure messages.
  std::string Log() const { return folder_.Read("save/Log.txt"); }

  TempFolder folder_;
  std::filesystem::path oldDir_;
};

}  // namespace testsupport
