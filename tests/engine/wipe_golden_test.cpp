// Golden pictures of the screen wipe at its key frames, drawn by the software renderer at a quarter of the
// virtual screen (480 x 270) with the demo wipe image (set 22) and the wipe sheet (set 99) over a plain
// scene colour. Compared with tests/data/wipe/*.png within a small tolerance; QUILLMOOR_UPDATE_GOLDEN=1
// rewrites them (look at them before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/angles_random.h"
#include "engine/dot_tables.h"
#include "engine/draw_queue.h"
#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "engine/wipe.h"
#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"
#include "kit/testing/images.h"
#include "kit/testing/pixels.h"
#include "stageworld/character_manager.h"
#include "support/golden_image.h"
#include "support/headless_screen.h"
#include "support/read_whole.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

class WipeGoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadlessScreen(kWidth, kHeight));
    ResetDrawQueueState();
    ResetStageWorld();
    ResetWipe();
    SeedRandom(77);
    const std::vector<uint8_t> dot = testsupport::ReadWholeBytes(QUILLMOOR_GAME_DATA "/img/dot.bin");
    std::string error;
    ASSERT_TRUE(ParseDotTables(dot.data(), dot.size(), g_DotTables, error)) << error;
    oldDir_ = DxDefaultGetCurrentDirectory();
    const std::string data = QUILLMOOR_GAME_DATA;
    ASSERT_EQ(DxDefaultChangeDirectory(std::u16string(data.begin(), data.end()).c_str()), 0);
    g_ImageSetCount = 280;
    InitImageSets();
    LoadStartupImageSets();
  }
  void TearDown() override {
    ResetDrawQueueState();
    ResetStageWorld();
    ResetWipe();
    ResetImageSetState();
    ResetDotTables();
    DxDefaultChangeDirectory(oldDir_.c_str());
    DxShutdown();
  }

  // Runs `pattern` from frame 0 to frame f with the effects it spawns, and draws frame f.
  static void RenderAt(int pattern, int f) {
    cWipeManagerObj.WipeSet(pattern);
    for (int i = 0; i <= f; ++i) {
      g_DrawQueue.clear();
      RunEffects();
      DrawTransition();
    }
    DxSetClearColor(60, 100, 140, 0);
    testsupport::DrawFrame([] {});  // the queue filled above
  }

  static void ExpectGolden(const std::string& name) {
    testsupport::ExpectBackBufferGolden(testsupport::GoldenFile("wipe/" + name), kWidth, kHeight);
  }

  std::u16string oldDir_;
};

}  // namespace

TEST_F(WipeGoldenTest, KeyFrames) {
  struct Case { const char* name; int pattern; int f; };
  const Case kCases[] = {
      {"uncover_f13", None, 13},       {"blinds_f5", LeftBlind, 5},     {"blinds_f40", LeftBlind, 40},
      {"check_g40", Check, 40},        {"tiles_f5", 12, 5},             {"clouds13_f30", 13, 30},
      {"clouds14_f30", 14, 30},        {"backdrop16_f60", 16, 60},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    SeedRandom(77);
    RenderAt(c.pattern, c.f);
    ExpectGolden(c.name);
  }
}

// At frame 40 the blinds leave no pixel of the scene showing.
TEST_F(WipeGoldenTest, BlindsCoverEveryPixelAtFrame40) {
  RenderAt(LeftBlind, 40);
  int width = 0, height = 0;
  const std::vector<uint32_t> pixels = kit::testing::ReadBackBuffer(&width, &height);
  const uint32_t scene = 0x3C648C;  // the clear colour (60, 100, 140)
  const auto shown = std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return (p & 0xFFFFFF) == scene; });
  EXPECT_EQ(shown, 0);
}
