// Golden pictures of the whole talk screen with the demo characters, fonts and layout images, drawn by the
// software renderer on the 1920 x 1080 virtual screen: a talk scene, the backlog and the ending window.
// The layout keeps its 1280 x 720 coordinates, so the talk occupies the upper-left 1280 x 720. Compared with
// tests/data/talk/*.png within a small tolerance; QUILLMOOR_UPDATE_GOLDEN=1 rewrites them (look at them
// before committing).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "advtalk/draw/ADVDrawList.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/draw_queue.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "stageworld/character_manager.h"
#include "support/golden_image.h"
#include "support/headless_screen.h"
#include "support/read_whole.h"
#include "support/screen_talk_layer.h"
#include "support/script_files.h"
#include "support/state_call_draw.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

using testsupport::ReadWhole;

// Two lines, a ruby reading over kanji and a red word.
const char kMessage[] = "<rubi:かんじ>漢字</rubi>の<red>赤い字</red>と、Ottilieさん！\n改行のあとの行です。";

class TalkScreenGoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadlessScreen(kWidth, kHeight));
    ResetDrawQueueState();
    ResetStageWorld();
    // The shipped talk folder and backgrounds (regData.lua included) over library scripts that do nothing.
    files_ = std::make_unique<testsupport::ScriptFiles>();
    files_->Add(ScriptHost::kLibraryScript, testsupport::WithBom(""));
    const fs::path data = QUILLMOOR_GAME_DATA;
    for (const char* folder : {"talk", "img/bg"}) {
      for (const auto& entry : fs::recursive_directory_iterator(data / folder))
        if (entry.is_regular_file()) files_->Add(fs::relative(entry.path(), data).generic_string(), ReadWhole(entry.path()));
    }
    auto font = std::make_shared<FontPhysicalLayer>();
    ASSERT_TRUE(testsupport::LoadGameFonts(*font, data.string()));
    layer_ = std::make_unique<testsupport::ScreenTalkLayer>(font);
    ASSERT_TRUE(layer_->SetUpAsGame());
    layer_->Reset();
  }
  void TearDown() override {
    if (layer_) layer_->CloseAndRelease();
    layer_.reset();
    files_.reset();
    ResetStageWorld();
    ResetDrawQueueState();
    DxShutdown();
  }

  MoskADVDrawLayer& Layout() { return *layer_->layout; }
  // One frame: the step pass (finish makes every timed effect final), the talk list drawn, the sprite queue
  // sorted and executed over a cleared screen.
  void Frame(bool finish) {
    DxSetClearColor(0, 0, 0, 0);
    testsupport::DrawFrame([&] {
      layer_->GetDrawList()->StepObjects(finish);
      layer_->Draw();
    });
  }
  void ExpectGolden(const char* name) {
    testsupport::ExpectBackBufferGolden(testsupport::GoldenFile(std::string("talk/") + name), kWidth, kHeight);
  }
  // Varnette speaking and lit, Ottilie listening dimmed and mirrored, the auto indicator on and kMessage
  // started over background 4.
  void ShowTalk() {
    Layout().OnScriptStart();
    Layout().ShowBackground(4);
    layer_->setMirror(2, true);
    layer_->inactive("Ottilie", 2, 0);
    layer_->active("Varnette", 0, 0);
    Layout().ShowAutoIndicator(true);
    Layout().ShowMessage(0, kMessage, 0, 0);
  }

  std::unique_ptr<testsupport::ScriptFiles> files_;
  std::unique_ptr<testsupport::ScreenTalkLayer> layer_;
};

TEST_F(TalkScreenGoldenTest, SpeakerLitListenerDimmedMirroredMessageRevealedAuto) {
  ShowTalk();
  Frame(true);
  Frame(true);
  ExpectGolden("screen_a");
}

// The talk screen of the first golden drawn through the sprite records and through the state calls: the same
// pixels and draw log.
TEST_F(TalkScreenGoldenTest, SpriteRecordsDrawAsTheStateCalls) {
  ShowTalk();
  Frame(true);
  layer_->GetDrawList()->StepObjects(true);
  layer_->Draw();
  testsupport::state_calls::ExpectRecordsDrawAsStateCalls();
  g_DrawQueue.clear();
}

TEST_F(TalkScreenGoldenTest, BacklogOverFiveEntriesScrolledOnceShowsBothArrows) {
  Layout().OnScriptStart();
  Layout().ShowBackground(4);
  const std::string varnette = layer_->FindChara("Varnette").displayName;
  const std::string ottilie = layer_->FindChara("Ottilie").displayName;
  layer_->Log().Append(varnette, "Varnette", "<rubi:かんじ>漢字</rubi>の行です。");
  layer_->Log().Append(ottilie, "Ottilie", "<red>赤い字</red>と、次の行へ続きます。");
  layer_->Log().Append(varnette, "Varnette", "長い行は折り返して次の行へ続きます。");
  layer_->Log().Append(ottilie, "Ottilie", "改行のあとの行です。");
  layer_->Log().Append(varnette, "Varnette", "Ottilieさん！");
  Layout().OpenBacklog();
  Layout().RefreshBacklog();
  Layout().ScrollBacklog(false);
  Layout().RefreshBacklog();
  Frame(true);
  ExpectGolden("screen_b");
}

// Frame 15 of a 30-frame fade-in: the window at half alpha over the 1280 x 720 background.
TEST_F(TalkScreenGoldenTest, EndingWindowHalfFadedOverTheSmallBackground) {
  Layout().SwitchMode(MoskADVDrawLayer::kModeEnding, 30);
  Layout().ShowBackground(3);
  for (int frame = 0; frame < 15; ++frame) layer_->GetDrawList()->StepObjects(false);
  Frame(false);  // the sixteenth step evaluates frame 15
  EXPECT_EQ(Layout().GetWindow()->CurrentColor() >> 24, 127u);
  ExpectGolden("screen_c");
}

}  // namespace
