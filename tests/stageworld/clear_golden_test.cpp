// A pixel snapshot of demo stage 1-1's clear at full zoom with the first caption, drawn from the demo
// content: background, panel with the stage name, the board, the clear picture and its caption. The stage
// objects and effects are left out, so the picture does not change with their sprites.
// QUILLMOOR_UPDATE_GOLDEN=1 rewrites the golden file.
#include <gtest/gtest.h>

#include "engine/angles_random.h"
#include "engine/font.h"
#include "kit/testing/handles.h"
#include "kit/testing/images.h"
#include "kit/testing/pixels.h"
#include "puzzle_scene_fixture.h"
#include "support/golden_image.h"

namespace {

class ClearGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(QUILLMOOR_GAME_DATA);
    DxShutdown();
    kit::testing::EnableHeadless();
    ASSERT_EQ(DxSetScreenMode(1920, 1080, 32, 60), 0);
    ASSERT_EQ(DxInit(), 0);
    ResetStageWorld();
    ResetDrawQueueState();
    g_ImageSetCount = 138;
    InitImageSets();
    g_Scene = kScenePuzzleStage;
    SeedRandom(5489);
  }
  void TearDown() override {
    TeardownStage();
    kit::testing::FinishPendingLoads();
    InitStagePlayState();
    kit::testing::StopLoadWorkers();
    ReleaseAllImageSets();
    DeleteAllFonts();
    ResetBgm();
    ResetWipe();
    ResetPortraitDecoration();
    ResetStageBackground();
    ResetSaveState();
    ResetDrawQueueState();
    ClearGraphicCache();
    ResetStageWorld();
    g_Scene = kSceneUpdateCheck;
    g_CurrentWorld = g_CurrentStage = 1;
    std::filesystem::current_path(previous_);
    DxShutdown();
  }

  std::filesystem::path previous_;
};

TEST_F(ClearGolden, FullZoomWithTheFirstCaption) {
  ASSERT_TRUE(LoadImageSet(u"img/dot/object.png", 28, 0, 6, 0));
  ASSERT_TRUE(CreateSpriteFont(u"font_stasel.lfw", 3));
  ASSERT_TRUE(CreateSpriteFont(u"font_stasel_s.lfw", 4));
  LoadStageResources();
  g_CurrentWorld = 1;
  g_CurrentStage = 1;
  g_StagePlayState.RestartStage();
  for (int i = 0; i < 5000 && !g_StagePlayState.ImageLoadList.IsAllLoaded(); ++i) kit::testing::FinishPendingLoads();
  ASSERT_TRUE(g_StagePlayState.ImageLoadList.IsAllLoaded());
  g_MouseVirtualX = 1500;
  g_MouseVirtualY = 700;
  g_MouseHoldFrames[0] = g_MouseHoldFrames[1] = 0;
  UpdatePuzzleStageScene();
  g_StagePlaySubState = kStageClear;
  for (int frame = 0; frame < 80; ++frame) UpdatePuzzleStageScene();
  ASSERT_EQ(g_StagePlayState.ClearScale, 1.0f);
  ASSERT_EQ(g_StagePlayState.ClearAlpha, 255);
  ASSERT_EQ(g_StagePlayState.ClearFlash, 0);
  ASSERT_EQ(g_StagePlayState.ClearVariant, 0);

  cCharacterManagerObj.StageObjects.clear();
  for (cEffectRecord& record : cCharacterManagerObj.MainEffects) record.Kill();
  ASSERT_EQ(DxClearDrawTarget(nullptr), 0);
  g_DrawQueue.clear();
  QueuePuzzleStageScene();
  SortDrawQueue();
  for (const stDrawCommand& command : g_DrawQueue) ExecuteDrawCommand(command);
  testsupport::ExpectBackBufferMatchesGolden(std::string(QUILLMOOR_GOLDEN_DATA) + "/puzzle/clear_full_zoom.png", 8, 64);
}

}  // namespace
