// A fixture for the tests that run the game from a temporary game folder (start-up, the update check):
// shell, save, version-check and start-up state reset, the executable placed in the folder, and every
// child process the test started reaped when it ends.
#pragma once

#include <gtest/gtest.h>

#include "engine/game_folders.h"
#include "engine/version_check.h"
#include "kit/testing/process.h"
#include "records/bgm.h"
#include "records/save_data.h"
#include "shell/app_shell.h"
#include "support/child_processes.h"
#include "support/temp_folder.h"

class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellState();
  ResetSceneFrameState();
    ResetSceneFrameState();
    ResetSaveState();
    ResetVersionCheckState();
    ResetGameFolderState();
    kit::testing::SetExecutablePath(folder_.WideFile("quillmoor"));
  }
  void TearDown() override {
    ResetBgm();  // the title's reset, reached from the update check, starts the title music
    ResetVersionCheckState();
    kit::testing::ClearProcessOverrides();
    testsupport::ReapChildProcesses();
  }
  testsupport::TempFolder folder_;
};
