// One frame of a full talk screen in the sprite queue: each part at its own sprite priority, all of them
// behind the cursor and the wipe.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/ADV_allocator.h"
#include "advtalk/layer/ICharaGraphicData.h"
#include "advtalk/layer/chara_setting.h"
#include "advtalk/talk_screen_fixture.h"
#include "engine/draw_queue.h"
#include "kit/dx_system.h"
#include "support/headless_screen.h"
#include "support/image_fixtures.h"
#include "support/screen_talk_layer.h"
#include "support/script_files.h"

namespace {

// Every command queued by the talk screen must carry a sprite priority greater than this value,
// which the test takes as that of the cursor and the wipe.
constexpr uint16_t kCursorAndWipe = 32767;

class TalkScreenQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DxShutdown();
    ASSERT_TRUE(testsupport::StartHeadlessScreen());
    ResetDrawQueueState();
    files_.Add(ScriptHost::kLibraryScript, testsupport::WithBom(""));
    files_.Add(ScriptHost::kCharacterScript, testsupport::WithBom(""));
    // Each layout image path gets the same flat 8 x 8 PNG, so the images differ only by identity
    // and are told apart below by their image-set pointers, not by pixels.
    const auto png = fixtures::FlatRgbaPng(8, 8, 200);
    for (const char* path : kLayoutImagePaths) files_.Add(path, std::string(png.begin(), png.end()));
    ASSERT_TRUE(testsupport::LoadGameFonts(*font_, QUILLMOOR_GAME_DATA));
    layer_ = std::make_unique<testsupport::ScreenTalkLayer>(font_);
    ASSERT_TRUE(layer_->SetUpAsGame());
  }
  void TearDown() override {
    if (layer_) layer_->CloseAndRelease();
    layer_.reset();
    ResetDrawQueueState();
    DxShutdown();
  }

  testsupport::ScriptFiles files_;
  // Created at construction so that SetUp can load the game fonts into it before the layer that
  // shares it is built.
  std::shared_ptr<FontPhysicalLayer> font_ = std::make_shared<FontPhysicalLayer>();
  std::unique_ptr<testsupport::ScreenTalkLayer> layer_;
};

TEST_F(TalkScreenQueueTest, EachPartAtItsSpritePriority) {
  // A single 8 x 8 picture with one face serves as the sheet of both characters.
  auto picture = MakePooled<stOldFormatCharaGraphicData>();
  picture->Image = static_cast<stImageSet*>(layer_->CreateImage("talk/auto.png"));
  picture->Width = 8, picture->Height = 8, picture->CenterX = 4, picture->FaceNum = 1;
  layer_->StoreCharaInfo({"lit", "Lit", {picture}, {kCharaFormatOld}});
  layer_->StoreCharaInfo({"dim", "Dim", {picture}, {kCharaFormatOld}});
  MoskADVDrawLayer& layout = *layer_->layout;
  layout.OnScriptStart();
  layout.ShowBackground(0);
  layer_->inactive("dim", 2, 0);
  layer_->active("lit", 0, 0);
  layout.ShowMessage(0, "Hello", 0, 0);
  layout.ShowAutoIndicator(true);
  layer_->Log().Append("Lit", "lit", "Hello");
  layout.OpenBacklog();
  layout.RefreshBacklog();
  // Clearing the queue after the finishing step drops anything queued during setup, so only the
  // commands of the one Draw call below are checked.
  layer_->GetDrawList()->StepObjects(true);  // every entrance and reveal at its end
  g_DrawQueue.clear();
  layer_->Draw();

  std::map<stImageSet*, std::set<uint16_t>> imagePriorities;
  std::set<uint16_t> glyphPriorities;
  // Commands are matched by pointer, so this check relies on each later CreateImage call for a
  // path yielding the same image set.
  auto* windowSheet = static_cast<stImageSet*>(layer_->CreateImage("talk/talksystem.png"));
  for (const stDrawCommand& command : g_DrawQueue) {
    EXPECT_GT(command.Priority, kCursorAndWipe);
    // Unscaled: the window stands in the upper-left 1280 x 720 of the virtual screen.
    if (command.ImageSet == windowSheet) {
      const SpriteRect& to = command.Image.Destination;
      EXPECT_EQ((std::vector<float>{to.x, to.y, to.w, to.h}), (std::vector<float>{0, 471, 1280, 224}));
    }
    // Any command whose image set is none of these four layout images is counted as text: message,
    // plate or backlog glyphs.
    const bool layoutImage = command.ImageSet == windowSheet || command.ImageSet == picture->Image ||
                             command.ImageSet == layer_->CreateImage("talk/backlog.png") ||
                             command.ImageSet == layer_->CreateImage("talk/bg/cutin01.png");
    if (layoutImage) {
      imagePriorities[command.ImageSet].insert(command.Priority);
    } else {
      glyphPriorities.insert(command.Priority);
    }
  }
  using Set = std::set<uint16_t>;
  // Priorities are gathered in sets, so repeated draws at one priority collapse; each image must
  // appear at exactly the listed priorities and at no other.
  EXPECT_EQ(imagePriorities[static_cast<stImageSet*>(layer_->CreateImage("talk/bg/cutin01.png"))], Set{33087});
  // The auto picture serves as both characters' sheet and as the indicator.
  EXPECT_EQ(imagePriorities[picture->Image], (Set{32927, 33017, 33037}));
  EXPECT_EQ(imagePriorities[windowSheet], Set{32997});
  EXPECT_EQ(imagePriorities[static_cast<stImageSet*>(layer_->CreateImage("talk/backlog.png"))], Set{32867});
  // Message glyphs, plate glyphs and backlog lines.
  EXPECT_EQ(glyphPriorities, (Set{32847, 32967, 32977}));
}

}  // namespace
