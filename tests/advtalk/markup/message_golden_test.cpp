// Golden pictures of laid-out messages with the demo fonts, drawn by the software renderer through the
// talk draw list and the physical layers: a sentence at frame 10 of its reveal and fully shown, and a name
// plate. Compared with tests/data/message/*.png within a small tolerance; QUILLMOOR_UPDATE_GOLDEN=1 rewrites
// them (look at them before committing).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/draw/stMessageWindowSetting.h"
#include "advtalk/markup/MessageParser.h"
#include "advtalk/markup/message_tags.h"
#include "advtalk/talk_text_setup.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/draw_queue.h"
#include "engine/encoding.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/png_write.h"
#include "kit/testing/headless.h"
#include "kit/testing/images.h"
#include "kit/testing/pixels.h"
#include "support/golden_image.h"
#include "support/headless_screen.h"

namespace {

// Ruby over kanji, a reading wider than its base, red, a colour number, a proportional Latin run, a pause
// run, an icon gap, a wrapped line and a line feed.
const char kSentence[] =
    "<rubi:かんじ>漢字</rubi>の<rubi:ながいよみかた>読</rubi>み。<red>赤い字</red>と"
    "<color:0xFF40C0FF>青い色</color>、<tume>Ottilie</tume>さん！？<icon:star/>アイコンのあと、"
    "長い行は折り返して次の行へ続きます。\n改行のあとの行です。";

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class MessageGoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadlessKit(kWidth, kHeight));
    ResetDrawQueueState();
    const std::string fonts = QUILLMOOR_GAME_DATA;
    ASSERT_TRUE(SetUpTalkText(AsciiToWide(fonts + "/font.lfw"), AsciiToWide(fonts + "/font_rubi.lfw"), font_, list_,
                              setting_));
  }
  void TearDown() override {
    list_.reset();
    font_.reset();
    ResetDrawQueueState();
    DxShutdown();
  }

  MessageStructureList Parse(const char* text) {
    MessageStructureList nodes;
    MessageParser(text).ParseAll(nodes);
    return nodes;
  }

  // Clears the screen, draws the list and executes the sorted sprite queue.
  void Render() {
    DxSetClearColor(24, 24, 48, 0);
    testsupport::DrawFrame([&] { list_->Draw(); });
  }

  void ExpectGolden(const std::string& name) {
    testsupport::ExpectBackBufferGolden(testsupport::GoldenFile("message/" + name), kWidth, kHeight);
  }

  std::shared_ptr<FontPhysicalLayer> font_;
  std::unique_ptr<ADVDrawList> list_;
  stMessageWindowSetting setting_;
};

TEST_F(MessageGoldenTest, SentenceRevealAndFullyShown) {
  auto sentence = MakeSentStringDrawObject(CADVPoint(318, 504), &setting_);
  const CADVRect wrap(320, 520, 655, 160);
  CADVRect out;
  sentence->Build(Parse(kSentence), *list_, setting_.TextColor, 0, &wrap, out);
  list_->Add(0, sentence);
  for (int frame = 0; frame <= 10; ++frame) list_->StepObjects(false);
  Render();
  ExpectGolden("sentence_frame10");
  list_->StepObjects(true);
  Render();
  ExpectGolden("sentence_shown");
}

TEST_F(MessageGoldenTest, NamePlate) {
  auto plate = MakeStringDrawObject(CADVPoint(330, 440));
  CADVRect out;
  plate->Build(Parse("<tume>Ottilie</tume>"), *list_, setting_, nullptr, out);
  list_->Add(0, plate);
  list_->StepObjects(false);
  Render();
  ExpectGolden("name_plate");
}

}  // namespace
