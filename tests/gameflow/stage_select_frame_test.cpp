// One stage-select frame drawn from the demo content with eight stages cleared: the draw list layer by layer
// (background, clouds, panel, markers with their numbers, digits, button glow, pointer) and a pixel snapshot
// of it.
// QUILLMOOR_UPDATE_GOLDEN=1 rewrites the golden file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "gameflow/stage_select.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"
#include "kit/testing/images.h"
#include "kit/testing/pixels.h"
#include "records/bgm.h"
#include "stageworld/stage_play_state.h"
#include "support/game_state.h"
#include "support/golden_image.h"
#include "support/read_whole.h"
#include "tests/gameflow/stage_select_fixture.h"

namespace {

// Loads the real system, cloud and object sheets from the game data folder into the scene's set
// indexes; TearDown releases every set before ending the scene.
class StageSelectFrame : public StageSelectScene {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartScene(QUILLMOOR_GAME_DATA));
    ASSERT_TRUE(LoadImageSet(u"img/system/stageselect_system.png", kStageSelectSet, 1, 1, 0));
    ASSERT_TRUE(LoadImageSet(u"img/system/stageselect_cloud.png", kStageSelectCloudSet, 1, 1, 0));
    ASSERT_TRUE(LoadImageSet(u"img/dot/object.png", kObjectSheetSet, 0, 6, 0));
  }
  void TearDown() override {
    ReleaseAllImageSets();
    EndScene();
  }
};

// One expected group of queued commands, matched by image set, source cell and priority, with how
// many commands the group must have.
struct Layer {
  const char* name;
  int set;
  float sourceX, sourceY;  // sourceX -1: any digit cell
  uint16_t priority;
  int count;
};

// The digit cells lie in one row at y 1080, ten cells 38 pixels wide starting at x 1475, so digit
// d starts at 1475 + 38 * d; digit 8 starts at 1779.
bool IsDigitCell(const stDrawCommand& c) {
  return c.Image.Source.y == 1080 && c.Image.Source.x >= 1475 && c.Image.Source.x < 1475 + 38 * 10;
}

TEST_F(StageSelectFrame, EightClearedDrawnLayerByLayer) {
  // Stages 1 to 8 of world 1 are cleared in slot 0, which gives a cleared count of 8.
  for (int stage = 1; stage <= 8; ++stage) g_SaveData.ClearCounts[0][1][stage] = 1;
  g_StageSelect.Init();
  g_StageSelect.Init();  // a second visit: the markers show at once
  ASSERT_EQ(g_StageSelect.ClearedCount, 8);
  g_MouseVirtualX = 1712;  // over the back button
  g_MouseVirtualY = 441;
  g_MouseHoldFrames[0] = 0;
  constexpr int kFrames = 10;
  for (int frame = 0; frame < kFrames; ++frame) UpdateStageSelect();

  // A higher priority is drawn earlier. The 19 number digits come from 14 stage numbers, where the
  // five numbers 10 to 14 take two digits each: 14 + 5 = 19. The fixed-position digit 8 is the
  // cleared count.
  const Layer kLayers[] = {
      {"background", 39, 0, 0, 42767, 1},
      {"cloud 1", 10, 0, 0, 42567, 1},
      {"cloud 2", 10, 0, 377, 42567, 1},
      {"cloud 3", 10, 0, 754, 42567, 1},
      {"cloud 4", 10, 0, 1133, 42567, 1},
      {"panel", 39, 0, 1080, 42367, 1},
      {"cleared markers 1-8", 39, 1026, 1080, 40267, 8},
      {"open markers 9-10", 39, 1025, 1185, 40267, 2},
      {"open markers 11-14", 39, 1073, 1185, 40267, 4},
      {"stage numbers 1-14, five of two digits", 39, -1, 1080, 40262, 19},
      {"digit 8", 39, 1475 + 38 * 8, 1080, 40267, 1},
      {"button glow", 39, 1265, 1186, 33262, 1},
      {"pointer", 28, 6, 484, 32767, 1},
  };
  size_t layered = 0;
  for (const Layer& layer : kLayers) {
    SCOPED_TRACE(layer.name);
    std::vector<const stDrawCommand*> found;
    for (const stDrawCommand& c : g_DrawQueue)
      if (c.ImageSet == &g_ImageSets[size_t(layer.set)] && c.Priority == layer.priority &&
          (layer.sourceX < 0 ? IsDigitCell(c) : c.Image.Source.x == layer.sourceX && c.Image.Source.y == layer.sourceY))
        found.push_back(&c);
    ASSERT_EQ(int(found.size()), layer.count);
    layered += found.size();
    for (const stDrawCommand* c : found) EXPECT_EQ(c->Priority, layer.priority);
    if (layer.set == 10) {
      // With 8 cleared, only the first cloud quarter (source y 0) fades, one step a frame from
      // 255: after 10 frames its alpha is 245. The other three stay at 255.
      const int alpha = layer.sourceY == 0 ? 255 - kFrames : 255;
      EXPECT_EQ(found[0]->Color >> 24, uint32_t(alpha));
    }
    // A one-digit cleared count is drawn at (246, 608), the same place ClearedCountDigits checks
    // for 9.
    if (layer.sourceX == 1475 + 38 * 8) {
      EXPECT_EQ(found[0]->Image.Destination.x, 246);
      EXPECT_EQ(found[0]->Image.Destination.y, 608);
    }
    // The markers and the cleared-count digit at 40267 are drawn untinted and opaque.
    if (layer.set == 39 && layer.priority == 40267 && layer.count > 1) {
      for (const stDrawCommand* c : found) EXPECT_EQ(c->Color, 0xFFFFFFFFu);
    }
  }
  // Every queued command must belong to exactly one listed layer, so any extra sprite fails here.
  EXPECT_EQ(layered, g_DrawQueue.size()) << "nothing else is drawn";
  const std::vector<uint32_t>& order = DrawOrder();
  ASSERT_EQ(order.size(), g_DrawQueue.size());
  // DrawOrder holds queue indexes; along it the priority never rises.
  for (size_t i = 1; i < order.size(); ++i)
    EXPECT_GE(g_DrawQueue[order[i - 1]].Priority, g_DrawQueue[order[i]].Priority) << "drawn back to front";

  ASSERT_EQ(DxClearDrawTarget(nullptr), 0);
  ExecuteDrawQueue();
  testsupport::ExpectBackBufferMatchesGolden(testsupport::GoldenFile("stage_select/eight_cleared"), 8, 64);
}

// The panel (0, 1080, 1026, 372) and the first open marker (1025, 1185, 48, 92) share the sheet's column 1025:
// the marker's picture must leave it clear, or the panel shows a sliver of the flag's foot at its right edge.
TEST(StageSelectSheet, FirstOpenMarkerLeavesThePanelsLastColumnClear) {
  // The PNG is decoded to RGBA, where pixel (x, y) starts at byte (y * width + x) * 4 and its
  // alpha is byte 3. For example, row 1185 of column 1025 is read at byte (1185 * width + 1025) *
  // 4 + 3.
  const std::string bytes = testsupport::ReadWhole(QUILLMOOR_GAME_DATA "/img/system/stageselect_system.png");
  kit::testing::RgbaImage sheet;
  ASSERT_TRUE(kit::testing::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sheet, nullptr));
  for (int y = 1185; y < 1185 + 92; ++y)
    EXPECT_EQ(sheet.rgba[(size_t(y) * size_t(sheet.width) + 1025) * 4 + 3], 0) << "row " << y;
}

}  // namespace
