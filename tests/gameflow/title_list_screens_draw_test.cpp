// The title's two list screens in the running title: its art first, then the list or the viewer's mode in
// font slot 0, and in playback the talk drawn over the art.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/CFontSprite2D.h"
#include "engine/font.h"
#include "engine/image_slots.h"
#include "gameflow/talk_viewer.h"
#include "gameflow/title_list.h"
#include "title_fixture.h"

namespace {

using titletest::CommandsOfSet;

// One recorded DrawString call: the string, its position and the packed color whose top byte the
// tests read as alpha.
struct Drawn {
  std::u16string text;
  int x, y;
  uint32_t color;
};

// Installed in font slot 0 by SetUp, so every string the title draws through that slot is kept in
// drawn instead of being rendered.
class ColorRecordingFont : public Tarvo::CFontSprite2D {
 public:
  void DrawString(const char16_t* text, int x, int y, uint16_t, uint32_t color) override {
    drawn.push_back({text, x, y, color});
  }
  std::vector<Drawn> drawn;
};

class TitleListScreensDraw : public titletest::TitleFixture {
 protected:
  void SetUp() override {
    TitleFixture::SetUp();
    auto font = std::make_unique<ColorRecordingFont>();
    font_ = font.get();
    // The slot takes ownership, and font_ keeps only a raw pointer that stays valid until TearDown
    // resets the slot.
    g_Fonts[0] = std::move(font);
    Turn();  // the title's images are taken as loaded
  }
  void TearDown() override {
    // From here on font_ points at a destroyed object, so Frame and Find must not run after this.
    g_Fonts[0].reset();
    // The base TearDown's ResetTitleAndFriends does not reset the talk viewer or the list screen,
    // and these tests set their globals directly.
    ResetTalkViewer();
    ResetTitleListScreen();
    TitleFixture::TearDown();
  }
  // One title frame with the font's record emptied first.
  void Frame() {
    font_->drawn.clear();
    Turn();
  }
  // Returns the first record whose text matches exactly, or null, so a test that reads its
  // position asserts non-null first.
  const Drawn* Find(const std::u16string& text) const {
    for (const Drawn& d : font_->drawn)
      if (d.text == text) return &d;
    return nullptr;
  }
  // True if the last frame queued any sprite from the title system set, which is how the art is
  // seen to be drawn.
  static bool TitleArtQueued() { return !CommandsOfSet(kTitleSystemSet).empty(); }

  ColorRecordingFont* font_ = nullptr;
};

TEST_F(TitleListScreensDraw, PagedListOverTheTitleArt) {
  g_TitleState.SubState = title_sub_state::kList;
  Frame();
  EXPECT_TRUE(TitleArtQueued());
  ASSERT_NE(Find(u"No.1"), nullptr);
  EXPECT_EQ(Find(u"No.1")->y, 100);
}

TEST_F(TitleListScreensDraw, ViewerMenuAndOwnPageWithTheBlinkingCursor) {
  g_TitleState.SubState = title_sub_state::kTalkViewer;
  g_TalkViewerMenuCursor = 1;
  Frame();
  EXPECT_TRUE(TitleArtQueued());
  ASSERT_NE(Find(u"TALKS"), nullptr);
  ASSERT_NE(Find(u"ABOUT"), nullptr);
  ASSERT_NE(Find(u">"), nullptr);
  // With cursor 1 the marker lies between the two labels on x, to the left of the second entry and
  // to the right of the first.
  EXPECT_LT(Find(u">")->x, Find(u"ABOUT")->x);
  EXPECT_GT(Find(u">")->x, Find(u"TALKS")->x);
  // Blink value 2 falls in the phase where the marker is not drawn at all.
  g_TalkViewerBlink = 2;
  Frame();
  EXPECT_EQ(Find(u">"), nullptr) << "the cursor's dark phase";
  g_TalkViewerMode = talk_viewer_mode::kOwnPage;
  Frame();
  // In the own-page mode exactly one string is drawn, and the menu's labels are gone.
  ASSERT_EQ(font_->drawn.size(), 1u);
  EXPECT_EQ(Find(u"TALKS"), nullptr);
}

TEST_F(TitleListScreensDraw, TalkListWithTheOpenedEntryAtItsFadeAndScroll) {
  g_TitleState.SubState = title_sub_state::kTalkViewer;
  g_TalkViewerMode = talk_viewer_mode::kTalkList;
  g_TalkViewerListIndex = 3;
  Frame();  // closed: the fade stays at 0 and no opened entry is drawn
  for (const char16_t* cell : {u"00", u"08", u"09", u"16"}) EXPECT_NE(Find(cell), nullptr);
  // Entries 00 and 09 share a column with 09 lower down, so a row holds indices 0 to 8.
  EXPECT_EQ(Find(u"09")->x, Find(u"00")->x) << "a row holds nine entries";
  EXPECT_GT(Find(u"09")->y, Find(u"00")->y);
  int labels = 0;
  for (const Drawn& d : font_->drawn) labels += d.text == u"talk_01_clear.lua";
  EXPECT_EQ(labels, 1);

  g_TalkViewerOpen = 1;
  g_TalkViewerFade = 121;
  g_TalkViewerScroll = -100.0f;
  Frame();  // drawn before this frame's step raises the fade to 128
  std::vector<const Drawn*> label;
  for (const Drawn& d : font_->drawn)
    if (d.text == u"talk_01_clear.lua") label.push_back(&d);
  ASSERT_EQ(label.size(), 2u);
  // The top byte of the packed color is the fade value drawn in this frame (121), before the step
  // changes it.
  EXPECT_EQ(label[1]->color >> 24, 121u);
  EXPECT_EQ(label[1]->y, 500);
  EXPECT_EQ(g_TalkViewerFade, 128);
}

// Plain globals, because the probe lambda captures nothing; the test zeroes them before it
// installs the probe.
int probeCalls = 0;
bool artBeforeTalk = false;

TEST_F(TitleListScreensDraw, PlaybackDrawsTheTalkOverTheArtAndNoViewerText) {
  probeCalls = 0;
  artBeforeTalk = false;
  SetTalkViewerDrawProbe([] {
    ++probeCalls;
    // Runs when the talk is drawn, so looking at the draw queue here shows whether the title art
    // was queued before it.
    artBeforeTalk = !CommandsOfSet(kTitleSystemSet).empty();
  });
  g_TitleState.SubState = title_sub_state::kTalkViewer;
  g_TalkViewerMode = talk_viewer_mode::kPlayback;
  Frame();
  EXPECT_EQ(probeCalls, 1);
  EXPECT_TRUE(artBeforeTalk);
  EXPECT_TRUE(font_->drawn.empty());
  EXPECT_EQ(g_TalkViewerMode, talk_viewer_mode::kTalkList) << "a finished talk ends playback after the frame drew it";
  Frame();
  // The mode changed to the talk list after the first frame, so the second frame never draws the
  // talk and the probe count stays at 1.
  EXPECT_EQ(probeCalls, 1);
}

}  // namespace
