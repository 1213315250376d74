// Hover texts on their boxes, drawn with the shipped hint font and panel sheet: the box holds every glyph,
// both stay on the screen near each of its edges, and a text that fits keeps the place it was asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/draw_queue.h"
#include "engine/font.h"
#include "engine/graphic_cache.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "kit/testing/draw_log.h"
#include "stageworld/hover_text.h"
#include "support/headless_screen.h"

namespace {

using kit::testing::DrawCall;

struct Rect {
  float left, top, right, bottom;
};

// Takes the extremes of the four corners, so the box is right whatever order or rotation the
// quad's corners come in.
Rect Bounds(const DrawCall& call) {
  return {*std::min_element(call.x, call.x + 4), *std::min_element(call.y, call.y + 4),
          *std::max_element(call.x, call.x + 4), *std::max_element(call.y, call.y + 4)};
}

class HoverText : public ::testing::Test {
 protected:
  // The working folder moves to the game data, so the relative font and sheet paths resolve;
  // TearDown restores it.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(QUILLMOOR_GAME_DATA);
    ASSERT_TRUE(testsupport::StartHeadlessKit(1920, 1080));
    ResetDrawQueueState();
    // The count of image sets is set before InitImageSets, which prepares that many slots.
    g_ImageSetCount = 138;
    InitImageSets();
    ASSERT_TRUE(LoadImageSet(u"img/system/main_set.png", kMainSet, 1, 1, 0));
    // The hover text draws its glyphs with font slot 1; NothingToShowDrawsNothing deletes it to
    // show that the box also depends on it.
    ASSERT_TRUE(CreateSpriteFont(u"font_shortm.lfw", 1));
  }
  void TearDown() override {
    ReleaseAllImageSets();
    DeleteAllFonts();
    ResetDrawQueueState();
    ClearGraphicCache();
    std::filesystem::current_path(previous_);
    DxShutdown();
  }

  // The box's slices and the glyphs of one hover text, as the kit was asked to draw them.
  struct Drawn {
    std::vector<Rect> box, glyphs;
  };
  // The draw log runs only around sorting and executing the queue, so it records just this text's
  // quads. Quads cut from the main set's first handle are the box's slices, and every other quad
  // is a glyph.
  static Drawn Draw(const char16_t* text, int x, int y) {
    g_DrawQueue.clear();
    DrawHoverText(text, x, y, 33262);
    kit::testing::StartDrawLog();
    SortDrawQueue();
    ExecuteDrawQueue();
    Drawn drawn;
    for (const DrawCall& call : kit::testing::DrawLog()) {
      if (call.op != "quad") continue;
      (call.source == g_ImageSets[kMainSet].Handles[0] ? drawn.box : drawn.glyphs).push_back(Bounds(call));
    }
    kit::testing::StopDrawLog();
    g_DrawQueue.clear();
    return drawn;
  }

  std::filesystem::path previous_;
};

constexpr char16_t kOptions[] = u"設定画面を開きます。\n";
constexpr char16_t kStart[] = u"からくり兵を起動します。\n準備ができたら押してみましょう。";
constexpr char16_t kAttribute[] =
    u"これを移動させて他の物に重ねると\n回転、移動可能等の属性を付与できますわ。\nOttilieさん、おにぎり、ワープ鳥居には無理みたいですわね。";

TEST_F(HoverText, TheBoxHoldsTheTextOnTheScreenAndMovesOnlyByTheOverflow) {
  // At 150 characters it is wider than any shipped hint, and it still has to fit inside the box.
  const std::u16string longLine(150, u'1');  // longer than any hint
  struct Case {
    const char* name;
    const char16_t* text;
    int x, y;
    bool fits;  // the text stays where it was asked for
  };
  const Case kCases[] = {
      {"start button, as the side panel places it", kStart, 250, 935, true},
      {"options button, past the right edge", kOptions, 1734, 255, false},
      {"a tool-tray piece, past the right and bottom edges", kAttribute, 1620, 1060, false},
      {"past the left edge", kStart, -40, 500, false},
      {"against the left edge", kStart, 16, 500, true},
      {"past the top edge", kOptions, 600, 2, false},
      {"past the bottom edge", kStart, 600, 1070, false},
      {"against the right edge", kOptions, 1600, 500, true},
      {"a long line", longLine.c_str(), 300, 400, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Drawn drawn = Draw(c.text, c.x, c.y);
    // The box is always drawn as nine slices; their union gives the box's outer edges.
    ASSERT_EQ(drawn.box.size(), 9u);
    ASSERT_FALSE(drawn.glyphs.empty());
    Rect box = drawn.box[0];
    for (const Rect& r : drawn.box)
      box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
             std::max(box.bottom, r.bottom)};
    EXPECT_GE(box.left, 0);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.right, 1920);
    EXPECT_LE(box.bottom, 1080);
    float textLeft = 1e9f, textTop = 1e9f;
    int outside = 0;
    for (const Rect& g : drawn.glyphs) {
      const bool inside = g.left >= box.left && g.top >= box.top && g.right <= box.right && g.bottom <= box.bottom;
      // Only the first stray glyph is described in full, to keep the output short, but every stray
      // glyph is counted.
      if (!inside && outside++ == 0)
        ADD_FAILURE() << "glyph " << g.left << ", " << g.top << " - " << g.right << ", " << g.bottom
                      << " outside the box " << box.left << ", " << box.top << " - " << box.right << ", "
                      << box.bottom;
      textLeft = std::min(textLeft, g.left);
      textTop = std::min(textTop, g.top);
    }
    EXPECT_EQ(outside, 0) << "glyphs outside the box";
    // The walk puts the first glyph one pixel right of the pen.
    EXPECT_EQ(textLeft == c.x + 1 && textTop == c.y, c.fits) << "text at " << textLeft << ", " << textTop;
    if (!c.fits) {
      // A moved box must end flush against some screen edge, i.e. it was shifted only by the
      // amount that overflowed.
      const bool atAnEdge = box.left == 0 || box.top == 0 || box.right == 1920 || box.bottom == 1080;
      EXPECT_TRUE(atAnEdge) << "moved further than the overflow";
    }
  }
}

TEST_F(HoverText, NothingToShowDrawsNothing) {
  // A null text, an empty text and a text of only line breaks all draw neither box nor glyphs.
  for (const char16_t* text : {static_cast<const char16_t*>(nullptr), u"", u"\n\n"}) {
    const Drawn drawn = Draw(text, 500, 500);
    EXPECT_TRUE(drawn.box.empty());
    EXPECT_TRUE(drawn.glyphs.empty());
  }
  DeleteFontSlot(1);
  EXPECT_TRUE(Draw(kStart, 500, 500).box.empty()) << "no box without the font";
}

}  // namespace
