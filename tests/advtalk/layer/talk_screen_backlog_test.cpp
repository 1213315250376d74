// The talk screen's backlog, the mode switch, and the characters' entrance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "advtalk/draw/ADV_allocator.h"
#include "advtalk/layer/ICharaGraphicData.h"
#include "advtalk/layer/MoskADVDrawLayer.h"
#include "advtalk/layer/chara_setting.h"
#include "advtalk/talk_screen_fixture.h"

namespace {

using Screen = std::vector<std::string>;

class TalkBacklogTest : public TalkScreenTest {
 protected:
  // A log of n messages by "S"; entry i (0 the newest) reads "t<i>".
  void FillLog(int n) {
    layer_.Log().Clear();
    for (int i = n - 1; i >= 0; --i) layer_.Log().Append("S", "s", "t" + std::to_string(i));
  }
  // Each backlog line as "<text>@x,y#colour".
  Screen Rows() {
    Screen rows;
    List().ForEachEntry([&](int32_t priority, const IDrawObject& object) {
      if (priority != MoskADVDrawLayer::kBacklogLinePriority) return;
      auto& at = const_cast<IDrawObject&>(object).GetRect().p;
      char place[64];
      std::snprintf(place, sizeof place, "@%g,%g#%08X", at.x, at.y, unsigned(object.GetColor()));
      rows.push_back(StringText(object) + place);
    });
    return rows;
  }
  // Which arrows are listed, sorted: "newer", "older".
  Screen Arrows() {
    Screen arrows;
    for (const std::string& line : LinesAt(MoskADVDrawLayer::kBacklogPanelPriority)) {
      if (line.find("src 0,677") != std::string::npos) arrows.push_back("older");
      if (line.find("src 84,677") != std::string::npos) arrows.push_back("newer");
    }
    std::sort(arrows.begin(), arrows.end());
    return arrows;
  }
};

// "S" is 7 wide: its name stands at 161 - trunc(3.5) = 158.
TEST_F(TalkBacklogTest, RowsColoursAndArrowsAsTheLogScrolls) {
  struct Case {
    int count;
    const char* scrolls;  // o: towards older entries, n: towards newer ones, each followed by a refresh
    Screen rows;
    Screen arrows;
  };
  const std::string newest = "@158,489#FFFFF0F0", newestText = "@298,489#FFF0F0F0";
  const Case kCases[] = {
      {0, "on", {}, {}},
      {1, "o", {"S" + newest, "t0" + newestText}, {}},
      {2, "", {"S" + newest, "t0" + newestText, "S@158,291#FFF0F0F0", "t1@298,291#FFF0F0F0"}, {}},
      {3, "o",
       {"S" + newest, "t0" + newestText, "S@158,291#FFFFFFFF", "t1@298,291#FFFFFFFF", "S@158,93#FFF0F0F0",
        "t2@298,93#FFF0F0F0"},
       {}},
      {5, "n",
       {"S" + newest, "t0" + newestText, "S@158,291#FFFFFFFF", "t1@298,291#FFFFFFFF", "S@158,93#FFFFFFFF",
        "t2@298,93#FFFFFFFF"},
       {"older"}},
      {5, "oon",
       {"S@158,489#FFFFFFFF", "t1@298,489#FFFFFFFF", "S@158,291#FFFFFFFF", "t2@298,291#FFFFFFFF",
        "S@158,93#FFFFFFFF", "t3@298,93#FFFFFFFF"},
       {"newer", "older"}},
      {5, "ooo",
       {"S@158,489#FFFFFFFF", "t2@298,489#FFFFFFFF", "S@158,291#FFFFFFFF", "t3@298,291#FFFFFFFF",
        "S@158,93#FFF0F0F0", "t4@298,93#FFF0F0F0"},
       {"newer"}},
      {20, "oooooooooooooooooooo",
       {"S@158,489#FFFFFFFF", "t17@298,489#FFFFFFFF", "S@158,291#FFFFFFFF", "t18@298,291#FFFFFFFF",
        "S@158,93#FFF0F0F0", "t19@298,93#FFF0F0F0"},
       {"newer"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.count) + " entries, scrolls " + c.scrolls);
    layer_.Reset();
    FillLog(c.count);
    Layout().OpenBacklog();
    Layout().RefreshBacklog();
    for (const char* s = c.scrolls; *s; ++s) {
      Layout().ScrollBacklog(*s == 'n');
      Layout().RefreshBacklog();
    }
    EXPECT_EQ(Rows(), c.rows) << testing::PrintToString(List());
    EXPECT_EQ(Arrows(), c.arrows);
    EXPECT_EQ(LinesAt(MoskADVDrawLayer::kBacklogPanelPriority).front(),
              "-10 image 0,26 1280x677 src 5,0 FFFFFFFF");
  }
}

// A text is laid out from its own origin and then moved: it wraps at 830 pixels of width, 118 glyphs of 7.
TEST_F(TalkBacklogTest, TextsWrapAt830PixelsAndNamesAreOptional) {
  layer_.Log().Append("", "", std::string(130, 'a'));
  Layout().OpenBacklog();
  Layout().RefreshBacklog();
  std::vector<int> glyphsPerLine;
  List().ForEachEntry([&](int32_t priority, const IDrawObject& object) {
    if (priority != MoskADVDrawLayer::kBacklogLinePriority) return;
    float lastY = -1;
    for (const DrawObjectPtr& child : dynamic_cast<const CompositeDrawObject&>(object).Children()) {
      if (!dynamic_cast<const TextDrawObject*>(child.get())) continue;
      if (child->GetRect().p.y != lastY) glyphsPerLine.push_back(0);
      lastY = child->GetRect().p.y;
      ++glyphsPerLine.back();
    }
  });
  EXPECT_EQ(glyphsPerLine, (std::vector<int>{118, 12}));
}

TEST_F(TalkBacklogTest, ClosingRemovesLinesPanelAndArrows) {
  FillLog(5);
  Layout().OpenBacklog();
  Layout().ScrollBacklog(false);
  Layout().RefreshBacklog();
  ASSERT_EQ(Arrows(), (Screen{"newer", "older"}));
  Layout().CloseBacklog();
  EXPECT_EQ(LinesAt(-12), Screen{});
  Step();
  EXPECT_EQ(Lines(), Screen{}) << testing::PrintToString(List());
}

// A line whose markup does not parse is left out; the rest of the backlog shows.
TEST_F(TalkBacklogTest, BadMarkupInTheLogLeavesThatLineOut) {
  layer_.Log().Append("S", "s", "older");
  layer_.Log().Append("S", "s", "<tume>open");
  Layout().OpenBacklog();
  Layout().RefreshBacklog();
  EXPECT_EQ(Rows(), (Screen{"S@158,489#FFFFF0F0", "S@158,291#FFF0F0F0", "older@298,291#FFF0F0F0"}));
}

int WindowAlpha(MoskADVDrawLayer& layout, uint32_t frame) {
  layout.GetWindow()->Update(frame);
  return layout.GetWindow()->CurrentColor() >> 24;
}

TEST_F(TalkBacklogTest, ModeSwitchShowsTheEndingWindow) {
  const std::string ending = "3 image 0,445 1280x261 src 0,1444 FFFFFFFF";
  Layout().SwitchMode(MoskADVDrawLayer::kModeEnding, 30);
  EXPECT_EQ(Lines(), Screen{ending});
  EXPECT_EQ(WindowAlpha(Layout(), 0), 0);
  EXPECT_EQ(WindowAlpha(Layout(), 15), 127);
  EXPECT_EQ(WindowAlpha(Layout(), 30), 255);
  const auto firstFade = Layout().GetWindow()->TimedEffects();
  Layout().SwitchMode(MoskADVDrawLayer::kModeEnding, 30);
  EXPECT_NE(Layout().GetWindow()->TimedEffects(), firstFade);  // each switch its own fade-in
  Layout().SwitchMode(MoskADVDrawLayer::kModeEnding, 0);
  EXPECT_EQ(Lines(), Screen{ending});
  EXPECT_EQ(WindowAlpha(Layout(), 0), 255);

  layer_.active("alpha", 0, std::nullopt);
  cCharacterManagerObj.MainEffects[9].Active = 1;
  Layout().SwitchMode(MoskADVDrawLayer::kModeDefault, 0);
  EXPECT_EQ(Lines(), Screen{ending});
  EXPECT_EQ(cCharacterManagerObj.MainEffects[9].Active, 0);
  EXPECT_EQ(Layout().GetLitCount(), 0);
  EXPECT_EQ(Layout().GetMode(), MoskADVDrawLayer::kModeDefault);
  // A dim after the count was zeroed keeps it at 0.
  Layout().DimChara(0);
  EXPECT_EQ(Layout().GetLitCount(), 0);
}

// The switch empties priorities 0..12 and leaves what lies behind negative ones, and everything outside
// the layout's range, listed; the talk layer's character slots keep their values. The auto indicator and
// an open backlog can still be hidden and closed afterwards.
TEST_F(TalkBacklogTest, ModeSwitchKeepsIndicatorBacklogAndSlots) {
  Layout().OnScriptStart();
  layer_.active("alpha", 0, std::nullopt);
  Layout().ShowMessage(0, "text", 0, 0);
  Layout().ShowBackground(2);
  layer_.drawImage(20, "talk/auto.png", {}, {0, 0, 4, 4}, false);
  Layout().ShowAutoIndicator(true);
  FillLog(5);
  Layout().OpenBacklog();
  Layout().RefreshBacklog();
  const size_t backlogEntries = LinesAt(-12).size() + LinesAt(-10).size();
  Layout().HideWindow();

  Layout().SwitchMode(MoskADVDrawLayer::kModeEnding, 10);
  EXPECT_EQ(LinesAt(-12).size() + LinesAt(-10).size(), backlogEntries);
  EXPECT_EQ(LinesAt(-4).size(), 1u);
  EXPECT_EQ(LinesAt(20).size(), 1u);
  for (int32_t p = 0; p <= 12; ++p) EXPECT_EQ(LinesAt(p).size(), p == 3 ? 1u : 0u) << p;
  EXPECT_EQ(List().HiddenPriorities(), std::vector<int32_t>{});
  EXPECT_TRUE(layer_.GetSlots()[0].used);
  EXPECT_TRUE(layer_.GetSlots()[0].lit);
  EXPECT_EQ(Layout().GetCharaObject(0), nullptr);

  Layout().ShowAutoIndicator(false);
  Layout().CloseBacklog();
  Step();
  for (int32_t p : {-12, -10, -4}) EXPECT_EQ(LinesAt(p), Screen{}) << p;
}

// Characters fade in over 10 frames while sliding 20 pixels in from their outer side, whether drawn as a
// new-format group (body and face) or a single old-format image.
TEST_F(TalkScreenTest, CharactersEnter) {
  auto group = MakePooled<stNewFormatCharaGraphicData>();
  group->Width = 40, group->Height = 60, group->CenterX = 20, group->FaceNum = 1;
  group->FaceWidth = 10, group->FaceHeight = 10;
  auto single = MakePooled<stOldFormatCharaGraphicData>();
  single->Width = 40, single->Height = 60, single->CenterX = 20, single->FaceNum = 1;
  layer_.StoreCharaInfo({"newer", "N", {group}, {kCharaFormatNew}});
  layer_.StoreCharaInfo({"older", "O", {single}, {kCharaFormatOld}});
  struct Sample {
    uint32_t frame;
    int alpha;
    float dx;  // from where the character stands, for position 0 (position 3 mirrors it)
  };
  const Sample kSamples[] = {{0, 0, -20}, {5, 127, -10}, {10, 255, 0}, {30, 255, 0}};
  for (const char* name : {"newer", "older"}) {
    for (int position : {0, 3}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(position));
      layer_.Reset();
      layer_.active(name, position, 0);
      const DrawObjectPtr chara = Layout().GetCharaObject(position);
      ASSERT_TRUE(chara);
      auto* composite = dynamic_cast<CompositeDrawObject*>(chara.get());
      IDrawObject& part = composite ? *composite->Children().front() : *chara;
      EXPECT_EQ(composite != nullptr, std::string(name) == "newer");
      // Each character's entrance is its own: effect lists are shared with whoever holds them.
      layer_.active("alpha", 1, std::nullopt);
      ASSERT_TRUE(part.TimedEffects());
      EXPECT_NE(Layout().GetCharaObject(1)->TimedEffects(), part.TimedEffects());
      for (const Sample& s : kSamples) {
        chara->Update(s.frame);
        EXPECT_EQ(int(part.CurrentColor() >> 24), s.alpha) << s.frame;
        EXPECT_FLOAT_EQ(part.CurrentRect().p.x - part.GetRect().p.x, position == 0 ? s.dx : -s.dx) << s.frame;
      }
    }
  }
}

}  // namespace
