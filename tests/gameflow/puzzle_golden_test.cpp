// Pixel snapshots of demo stages at 1920 x 1080 drawn from the demo content: stage 1-5 in edit mode
// (background, panel, board frame, walls, the restart button's tooltip and the cursor) and stage 1-1's
// clear. QUILLMOOR_UPDATE_GOLDEN=1 rewrites the golden files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "engine/angles_random.h"
#include "engine/font.h"
#include "engine/image_slots.h"
#include "kit/testing/handles.h"
#include "kit/testing/images.h"
#include "kit/testing/pixels.h"
#include "puzzle_scene_fixture.h"
#include "support/golden_image.h"
#include "support/headless_screen.h"
#include "support/state_call_draw.h"

namespace {

class PuzzleGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(QUILLMOOR_GAME_DATA);
    ASSERT_TRUE(testsupport::StartHeadlessKit(1920, 1080));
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
    DeleteAllFonts();
    ReleasePuzzleSceneState();
    ResetStageWorld();
    g_Scene = kSceneUpdateCheck;
    g_CurrentWorld = g_CurrentStage = 1;
    std::filesystem::current_path(previous_);
    DxShutdown();
  }
  // Demo stage 1-`stage` restarted with its images loaded, over the object sheet and the sprite fonts given
  // as file and slot.
  static void StartStage(int stage, std::initializer_list<std::pair<const char16_t*, int>> fonts) {
    ASSERT_TRUE(LoadImageSet(u"img/dot/object.png", kObjectSheetSet, 0, 6, 0));
    for (const auto& [file, slot] : fonts) ASSERT_TRUE(CreateSpriteFont(file, slot));
    LoadStageResources();
    g_CurrentWorld = 1;
    g_CurrentStage = stage;
    g_StagePlayState.RestartStage();
    for (int i = 0; i < 5000 && !g_StagePlayState.ImageLoadList.IsAllLoaded(); ++i) kit::testing::FinishPendingLoads();
    ASSERT_TRUE(g_StagePlayState.ImageLoadList.IsAllLoaded());
  }
  static void PlaceMouse(float x, float y) {
    g_MouseVirtualX = x;
    g_MouseVirtualY = y;
    g_MouseHoldFrames[0] = g_MouseHoldFrames[1] = 0;
  }
  // The scene alone drawn over the back buffer cleared to the scene's colour.
  static void DrawScene() {
    testsupport::DrawFrame([] {
      g_DrawQueue.clear();
      QueuePuzzleStageScene();
    });
  }

  std::filesystem::path previous_;
};

TEST_F(PuzzleGolden, EditModeWithPanelWallsTooltipAndCursor) {
  ASSERT_NO_FATAL_FAILURE(StartStage(5, {{u"font_shortm.lfw", 1}}));
  PlaceMouse(660, 974);  // over the restart button
  for (int frame = 0; frame < 12; ++frame) UpdatePuzzleStageScene();
  ASSERT_EQ(g_StagePlayState.HoveredButton, kButtonRestart);

  ASSERT_NO_FATAL_FAILURE(DrawScene());

  // A wall cell (column 0, row 3) drawn at colour 0x404040 shows the sheet's own colour.
  const uint32_t wall = kit::testing::BackBufferPixel(140, 100 + 3 * 80 + 50);
  EXPECT_NEAR(int(wall >> 16 & 0xFF), 0xB5, 8);
  EXPECT_NEAR(int(wall >> 8 & 0xFF), 0xA8, 8);
  EXPECT_NEAR(int(wall & 0xFF), 0x95, 8);

  int width = 0, height = 0;
  ASSERT_EQ(kit::testing::ReadBackBuffer(&width, &height).size(), size_t(1920) * 1080);
  testsupport::ExpectBackBufferMatchesGolden(testsupport::GoldenFile("puzzle/edit_mode"), 8, 64);
}

// Demo stage 1-1's clear at full zoom with the first caption: the panel with the stage name, the board,
// the clear picture and its caption. The stage objects and effects are left out, so the picture does not
// change with their sprites.
TEST_F(PuzzleGolden, ClearAtFullZoomWithTheFirstCaption) {
  SeedRandom(5489);
  ASSERT_NO_FATAL_FAILURE(StartStage(1, {{u"font_stasel.lfw", 3}, {u"font_stasel_s.lfw", 4}}));
  PlaceMouse(1500, 700);
  UpdatePuzzleStageScene();
  g_StagePlaySubState = kStageClear;
  for (int frame = 0; frame < 80; ++frame) UpdatePuzzleStageScene();
  ASSERT_EQ(g_StagePlayState.ClearScale, 1.0f);
  ASSERT_EQ(g_StagePlayState.ClearAlpha, 255);
  ASSERT_EQ(g_StagePlayState.ClearFlash, 0);
  ASSERT_EQ(g_StagePlayState.ClearVariant, 0);

  cCharacterManagerObj.StageObjects.clear();
  for (cEffectRecord& record : cCharacterManagerObj.MainEffects) record.Kill();
  ASSERT_NO_FATAL_FAILURE(DrawScene());
  testsupport::ExpectBackBufferMatchesGolden(testsupport::GoldenFile("puzzle/clear_full_zoom"), 8, 64);
}

// Stage 1-5 in edit mode with sprites over it that turn, flip, stretch past the screen and filter, one for
// each blend kind (and kinds with no kit mode, which keep the mode before them), drawn through the sprite
// records and through the state calls: the same pixels and draw log.
TEST_F(PuzzleGolden, SpriteRecordsDrawAsTheStateCalls) {
  ASSERT_NO_FATAL_FAILURE(StartStage(5, {{u"font_shortm.lfw", 1}}));
  for (int frame = 0; frame < 12; ++frame) UpdatePuzzleStageScene();
  g_DrawQueue.clear();
  QueuePuzzleStageScene();

  int width = 0, height = 0;
  ASSERT_EQ(DxGetImageSize(g_ImageSets[kObjectSheetSet].Handles[0], &width, &height), 0);
  std::vector<stImageSet> kinds(15);
  for (size_t k = 0; k < kinds.size(); ++k) {
    kinds[k].Handles = g_ImageSets[kObjectSheetSet].Handles;
    kinds[k].BlendKind = int(k) - 2;  // -2 and -1, 12 and past: no kit mode
    kinds[k].Filter = k % 2;
    const float x = float(k % 5) * 380, y = float(k / 5) * 330;
    const uint32_t color = uint32_t(0x30 + k * 13) << 24 | uint32_t(0x40 + k * 11) << 16 | 0x80FF;
    DrawImageOfSetEx(&kinds[k], {float(k), 0, float(width) - float(k), float(height) / 2}, {x - 200, y, 900, 600},
                     uint16_t(1000 + k % 3), int(k) * 4000, 0.5f, 0.5f, color, int(k % 4));
  }
  DrawCellOfSetEx(&g_ImageSets[kWipeSheetSet], 0, 960, 540, 500, 9000, 1, 0.5f, 0.5f, 6, 4, 0xC0FFFFFF, 0, true, 0.1f,
                  0.2f, 0.9f, 0.7f);
  testsupport::state_calls::ExpectRecordsDrawAsStateCalls();
}

}  // namespace
