// A pixel snapshot of demo stage 1-5 in edit mode at 1920 x 1080 drawn from the demo content: background,
// panel, board frame, walls, the restart button's tooltip and the cursor. QUILLMOOR_UPDATE_GOLDEN=1
// rewrites the golden file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/font.h"
#include "kit/testing/handles.h"
#include "kit/testing/images.h"
#include "kit/testing/pixels.h"
#include "puzzle_scene_fixture.h"

namespace {

class PuzzleGolden : public ::testing::Test {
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
  static void WaitForImages() {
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
  for (int frame = 0; frame < 12; ++frame) UpdatePuzzleStageScene();
  ASSERT_EQ(g_StagePlayState.HoveredButton, kButtonRestart);

  ASSERT_EQ(DxClearDrawTarget(nullptr), 0);
  g_DrawQueue.clear();
  QueuePuzzleStageScene();
  SortDrawQueue();
  for (const stDrawCommand& command : g_DrawQueue) ExecuteDrawCommand(command);

  // A wall cell (column 0, row 3) drawn at colour 0x404040 shows the sheet's own colour.
  const uint32_t wall = kit::testing::BackBufferPixel(140, 100 + 3 * 80 + 50);
  EXPECT_NEAR(int(wall >> 16 & 0xFF), 0x8C, 8);
  EXPECT_NEAR(int(wall >> 8 & 0xFF), 0x7B, 8);
  EXPECT_NEAR(int(wall & 0xFF), 0x63, 8);

  int width = 0, height = 0;
  const std::vector<uint32_t> pixels = kit::testing::ReadBackBuffer(&width, &height);
  ASSERT_EQ(pixels.size(), size_t(1920) * 1080);
  const std::string path = std::string(QUILLMOOR_GOLDEN_DATA) + "/puzzle/edit_mode.png";
  if (std::getenv("QUILLMOOR_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(std::string(QUILLMOOR_GOLDEN_DATA) + "/puzzle");
    ASSERT_TRUE(kit::testing::SaveBackBufferPng(path)) << path;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  kit::testing::RgbaImage golden;
  ASSERT_TRUE(kit::testing::DecodePng(bytes.data(), bytes.size(), golden, nullptr))
      << path << " is missing or broken; QUILLMOOR_UPDATE_GOLDEN=1 writes it";
  ASSERT_EQ(golden.width, width);
  ASSERT_EQ(golden.height, height);
  int differing = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* g = &golden.rgba[i * 4];
    const int d = std::max({std::abs(int(pixels[i] >> 16 & 0xFF) - g[0]), std::abs(int(pixels[i] >> 8 & 0xFF) - g[1]),
                            std::abs(int(pixels[i] & 0xFF) - g[2])});
    if (d > 8) ++differing;
  }
  EXPECT_LE(differing, 64) << "pixels differing from " << path;
}

}  // namespace
