// The whole game in process for the benchmarks: its real start-up and main loop (kit headless) from a
// scratch view of the built game folder, driven by a replay as QUILLMOOR_INPUT drives it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/frame_pump.h"
#include "kit/testing/handles.h"
#include "kit/testing/process.h"
#include "shell/app_shell.h"
#include "shell/game_hooks.h"
#include "shell/input_replay_player.h"
#include "tests/support/game_state.h"

namespace benchsupport {

// Plays a replay file from a scratch folder whose entries link to the built game folder's (the executable's
// place and the save folder its own). QUILLMOOR_GAME_DIR names the built game folder.
class ReplayedGame {
 public:
  explicit ReplayedGame(const std::string& replayFile) {
    testsupport::ResetGameState();
    folder_ = std::filesystem::temp_directory_path() / ("quillmoor_bench_game_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    for (const auto& entry : std::filesystem::directory_iterator(QUILLMOOR_GAME_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name == "save" || name == "quillmoor") continue;
      if (entry.is_directory()) std::filesystem::create_directory_symlink(entry.path(), folder_ / name);
      else std::filesystem::create_symlink(entry.path(), folder_ / name);
    }
    kit::testing::SetExecutablePath((folder_ / "quillmoor").u16string());
    setenv("QUILLMOOR_HEADLESS", "1", 1);
    setenv("QUILLMOOR_INPUT", replayFile.c_str(), 1);
    SetProgramStartValues(ProgramStart::kGame);
    ready_ = StartGame() && InputReplayActive();
  }
  ~ReplayedGame() {
    ShutDownGame();
    TearDownEngine();
    testsupport::ResetGameState();
    kit::testing::ClearProcessOverrides();
    unsetenv("QUILLMOOR_INPUT");
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(folder_, ignored);
  }
  ReplayedGame(const ReplayedGame&) = delete;
  ReplayedGame& operator=(const ReplayedGame&) = delete;

  bool Ready() const { return ready_; }
  // One main-loop turn as GameMain runs it; false once the game stops.
  static bool Turn() {
    if (!UpdateFrame()) return false;
    RunMainLoopTurn();
    return true;
  }
  // Turns until `done` holds (false when the game stops first or the bound runs out).
  template <class Done>
  static bool TurnUntil(Done done, int bound = 5000) {
    for (int i = 0; i < bound; ++i) {
      if (done()) return true;
      if (!Turn()) return false;
    }
    return done();
  }

 private:
  std::filesystem::path folder_;
  bool ready_ = false;
};

}  // namespace benchsupport
