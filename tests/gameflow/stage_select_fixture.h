// The stage-select scene on a headless 1920 x 1080 screen with fresh save data, stage 1_1 current and the
// image-set table made; the test loads the sheets it needs and chooses the folder files are read from.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/image_set.h"
#include "gameflow/stage_select.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"
#include "records/bgm.h"
#include "records/save_data.h"
#include "stageworld/stage_play_state.h"
#include "support/game_state.h"

class StageSelectScene : public ::testing::Test {
 protected:
  // Run with ASSERT_NO_FATAL_FAILURE: a failed start leaves the test.
  void StartScene(const std::filesystem::path& folder) {
    testsupport::ResetGameState();
    ResetBgm();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    InitSaveDataDefaults();
    g_GlobalSaveData.SetDefaults();
    g_StageSelect = stStageSelectState{};
    g_StagePlayState = cStagePlayState{};
    g_CurrentWorld = g_CurrentStage = 1;
    kit::testing::EnableHeadless();
    ASSERT_EQ(DxSetScreenMode(1920, 1080, 32, 60), 0);
    ASSERT_EQ(DxInit(), 0);
    g_ImageSetCount = 90;
    InitImageSets();
    g_Scene = kSceneStageSelect;
  }
  // After the test has freed its sheets.
  void EndScene() {
    ResetBgm();
    std::filesystem::current_path(previous_);
    testsupport::ResetGameState();
    DxShutdown();
    g_StageSelect = stStageSelectState{};
    g_CurrentWorld = g_CurrentStage = 1;
  }

 private:
  std::filesystem::path previous_;
};
