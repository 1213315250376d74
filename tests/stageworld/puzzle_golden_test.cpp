// A pixel snapshot of demo stage 1-5 in edit mode at 1920 x 1080 drawn from the demo content: background,
// panel, board frame, walls, the restart button's tooltip and the cursor. QUILLMOOR_UPDATE_GOLDEN=1
// rewrites the golden file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/font.h"
#include "kit/testing/handles.h"
#include "kit/testing/images.h"
#include "kit/testing/pixels.h"
#include "puzzle_scene_fixture.h"
#include "support/golden_image.h"

namespace {

class PuzzleGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    // The working directory is switched to the game data so relative asset paths resolve. TearDown
    // restores the saved path before the final shutdown.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(QUILLMOOR_GAME_DATA);
    // Any earlier screen is shut down before switching to headless mode and a 1920 x 1080, 32-bit
    // screen.
    DxShutdown();
    kit::testing::EnableHeadless();
    ASSERT_EQ(DxSetScreenMode(1920, 1080, 32, 60), 0);
    ASSERT_EQ(DxInit(), 0);
    ResetStageWorld();
    ResetDrawQueueState();
    g_ImageSetCount = 138;
    InitImageSets();
    g_Scene = kScenePuzzleStage;
  }
  void TearDown() override {
    // TearDown undoes every global the scene touches. Pending image loads are finished and load
    // workers stopped before the image sets are released.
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
  static void WaitForImages() {
    // Pending loads are pumped up to 5000 times, and the test fails if the stage's images are
    // still not all loaded.
    for (int i = 0; i < 5000 && !g_StagePlayState.ImageLoadList.IsAllLoaded(); ++i) kit::testing::FinishPendingLoads();
    ASSERT_TRUE(g_StagePlayState.ImageLoadList.IsAllLoaded());
  }

  std::filesystem::path previous_;
};

TEST_F(PuzzleGolden, EditModeWithPanelWallsTooltipAndCursor) {
  ASSERT_TRUE(LoadImageSet(u"img/dot/object.png", 28, 0, 6, 0));
  ASSERT_TRUE(CreateSpriteFont(u"font_shortm.lfw", 1));
  LoadStageResources();
  g_CurrentWorld = 1;
  g_CurrentStage = 5;
  g_StagePlayState.RestartStage();
  WaitForImages();
  g_MouseVirtualX = 660;  // over the restart button
  g_MouseVirtualY = 974;
  g_MouseHoldFrames[0] = g_MouseHoldFrames[1] = 0;
  // Twelve scene updates with the mouse at rest let the hover settle on the restart button before
  // anything is drawn.
  for (int frame = 0; frame < 12; ++frame) UpdatePuzzleStageScene();
  ASSERT_EQ(g_StagePlayState.HoveredButton, kButtonRestart);

  // The frame is drawn by hand: clear the target, queue the scene, sort the queue and execute each
  // command in order.
  ASSERT_EQ(DxClearDrawTarget(nullptr), 0);
  g_DrawQueue.clear();
  QueuePuzzleStageScene();
  SortDrawQueue();
  for (const stDrawCommand& command : g_DrawQueue) ExecuteDrawCommand(command);

  // A wall cell (column 0, row 3) drawn at colour 0x404040 shows the sheet's own colour.
  const uint32_t wall = kit::testing::BackBufferPixel(140, 100 + 3 * 80 + 50);
  // Each channel must lie within 8 of the expected sheet colour.
  EXPECT_NEAR(int(wall >> 16 & 0xFF), 0x8C, 8);
  EXPECT_NEAR(int(wall >> 8 & 0xFF), 0x7B, 8);
  EXPECT_NEAR(int(wall & 0xFF), 0x63, 8);

  int width = 0, height = 0;
  // The back buffer must hold exactly 1920 x 1080 pixels before the golden comparison.
  ASSERT_EQ(kit::testing::ReadBackBuffer(&width, &height).size(), size_t(1920) * 1080);
  testsupport::ExpectBackBufferMatchesGolden(std::string(QUILLMOOR_GOLDEN_DATA) + "/puzzle/edit_mode.png", 8, 64);
}

}  // namespace
