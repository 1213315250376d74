// This game's talk screen on the talk draw list: the window and its scene start, messages, characters and
// their name plates, backgrounds, the auto indicator, the message wait and character objects for scripts.
#include <gtest/gtest.h>

#include <climits>

#include "advtalk/draw/DrawEffect.h"
#include "advtalk/layer/MoskADVDrawLayer.h"
#include "advtalk/talk_screen_fixture.h"

namespace {

using Screen = std::vector<std::string>;

const std::string kWindow = "3 image 0,471 1280x224 src 0,0 FFFFFFFF";
const std::string kIndicator = "-4 image 1210,406 64x55 src 0,0 FFFFFFFF";

TEST_F(TalkScreenTest, ResetAndScriptStartInEachMode) {
  EXPECT_EQ(Lines(), Screen{});
  EXPECT_TRUE(Layout().GetWindow());
  EXPECT_TRUE(Layout().GetAutoIndicator());
  EXPECT_EQ(Layout().GetLitCount(), 0);

  cCharacterManagerObj.MainEffects[9].Active = 1;
  Layout().OnScriptStart();
  EXPECT_EQ(Lines(), Screen{kWindow}) << testing::PrintToString(List());
  EXPECT_EQ(cCharacterManagerObj.MainEffects[9].Active, 0);
  EXPECT_FLOAT_EQ(Layout().GetMessagePos().x, 318);
  EXPECT_FLOAT_EQ(Layout().GetMessagePos().y, 516);

  // In the ending mode the scene start lists the window only.
  Layout().SwitchMode(MoskADVDrawLayer::kModeEnding, 0);
  Layout().SetMessagePos(100, 200);
  cCharacterManagerObj.MainEffects[9].Active = 1;
  layer_.active("alpha", 0, std::nullopt);
  Layout().OnScriptStart();
  EXPECT_EQ(cCharacterManagerObj.MainEffects[9].Active, 1);
  EXPECT_FLOAT_EQ(Layout().GetMessagePos().x, 100);
  EXPECT_EQ(Layout().GetLitCount(), 0);
}

// Reset empties the whole list: a script's picture at a priority the layout never uses would otherwise
// stay on screen through the next clear sequence and every later talk.
TEST_F(TalkScreenTest, ResetRemovesScriptImagesAtAnyPriority) {
  for (int priority : {-100, -12, 0, 13, 500}) layer_.drawImage(priority, "talk/auto.png", {}, {0, 0, 4, 4}, false);
  Layout().OnScriptStart();
  Layout().ShowAutoIndicator(true);
  Layout().HideWindow();
  layer_.Reset();
  EXPECT_EQ(Lines(), Screen{}) << testing::PrintToString(List());
  EXPECT_EQ(List().HiddenPriorities(), std::vector<int32_t>{});
}

TEST_F(TalkScreenTest, MessagesReplaceEachOtherAtTheMessagePosition) {
  Layout().OnScriptStart();
  for (int32_t mode : {MoskADVDrawLayer::kModeDefault, MoskADVDrawLayer::kModeEnding}) {
    SCOPED_TRACE(mode);
    Layout().SwitchMode(mode, 0);
    Layout().ShowMessage(0, "first", 0, 0);
    EXPECT_EQ(LinesAt(1), Screen{"1 message 318,504 0x0 FFFFFFFF"});
    Layout().ShowMessage(2, "second", 3, 0);
    EXPECT_EQ(LinesAt(1), (Screen{"1 message 318,504 0x0 FFFFFFFF deleted", "1 message 318,504 0x0 FFFFFFFF"}));
    Step();
    EXPECT_EQ(LinesAt(1), Screen{"1 message 318,504 0x0 FFFFFFFF"});
  }
  Layout().SetMessagePos(100, 200);
  Layout().ShowMessage(0, "moved", 0, 0);
  EXPECT_EQ(LinesAt(1).back(), "1 message 100,188 0x0 FFFFFFFF");
}

// The wrap rectangle is the window's text area: a long message breaks before x 975, its later lines
// starting under the first.
TEST_F(TalkScreenTest, MessagesWrapInTheTextArea) {
  Layout().ShowMessage(0, std::string(200, 'a'), 0, 0);
  bool found = false;
  List().ForEachEntry([&](int32_t priority, const IDrawObject& object) {
    if (priority != 1) return;
    found = true;
    std::vector<float> lineStarts;
    float lastY = -1;
    for (const DrawObjectPtr& child : dynamic_cast<const CompositeDrawObject&>(object).Children()) {
      if (!dynamic_cast<const TextDrawObject*>(child.get())) continue;
      const CADVRect& at = child->GetRect();
      EXPECT_LE(at.p.x + 7, 975);
      if (at.p.y != lastY) lineStarts.push_back(at.p.x);
      lastY = at.p.y;
    }
    EXPECT_GE(lineStarts.size(), 2u);
    for (size_t i = 1; i < lineStarts.size(); ++i) EXPECT_FLOAT_EQ(lineStarts[i], 318);
  });
  EXPECT_TRUE(found);
}

// The characters through the script interface: placed dimmed behind lit ones, lit with a plate centred on
// x 153 (Alpha is 35 wide: 153 - 17), dimmed, removed.
TEST_F(TalkScreenTest, CharactersAndNamePlates) {
  struct Case {
    const char* what;
    std::function<void(BasicADVLayer&)> run;
    Screen lines;
    int lit;
  };
  const Case kSteps[] = {
      {"alpha placed unlit", [](BasicADVLayer& l) { l.inactive("alpha", 0, std::nullopt); },
       {"7 null 0,0 0x0 FFAAAAAA"}, 0},
      {"alpha lit", [](BasicADVLayer& l) { l.active("alpha", 0, std::nullopt); },
       {"0 string 136,513 0x0 FFFFFFFF", "5 null 0,0 0x0 FFFFFFFF"}, 1},
      {"beta placed lit, alpha dimmed", [](BasicADVLayer& l) { l.active("beta", 2, std::nullopt); },
       {"0 string 136,513 0x0 FFFFFFFF deleted", "0 string 139,513 0x0 FFFFFFFF", "5 null 0,0 0x0 FFFFFFFF",
        "7 null 0,0 0x0 FFAAAAAA"}, 1},
      {"beta removed", [](BasicADVLayer& l) { l.deleteChara("beta"); },
       {"0 string 139,513 0x0 FFFFFFFF deleted", "5 null 0,0 0x0 FFFFFFFF deleted", "7 null 0,0 0x0 FFAAAAAA"}, 0},
  };
  Layout().OnScriptStart();
  for (const Case& step : kSteps) {
    SCOPED_TRACE(step.what);
    step.run(layer_);
    Screen lines = Lines();
    std::erase(lines, kWindow);
    EXPECT_EQ(lines, step.lines) << testing::PrintToString(List());
    EXPECT_EQ(Layout().GetLitCount(), step.lit);
    Step();
  }
}

// Three speakers lit at once: every plate is centred on the same place, the third taking the last table
// entry; the lit count never goes below 0, and a plate shown again replaces the earlier one.
TEST_F(TalkScreenTest, PlatesOfSeveralSpeakersAndTheLitCount) {
  layer_.inactive("alpha", 0, std::nullopt);
  layer_.inactive("beta", 1, std::nullopt);
  layer_.inactive("gamma", 3, std::nullopt);
  for (int position : {0, 1, 3}) Layout().LightChara(position);
  EXPECT_EQ(LinesAt(0), (Screen{"0 string 136,513 0x0 FFFFFFFF", "0 string 139,513 0x0 FFFFFFFF",
                               "0 string 136,513 0x0 FFFFFFFF"}));
  EXPECT_EQ(Layout().GetLitCount(), 3);
  Layout().ShowCharaName(1);
  EXPECT_EQ(LinesAt(0)[1], "0 string 139,513 0x0 FFFFFFFF deleted");
  Step();
  EXPECT_EQ(LinesAt(0).size(), 3u);
  for (int i = 0; i < 5; ++i) Layout().DimChara(i % 4);
  EXPECT_EQ(Layout().GetLitCount(), 0);
  Layout().LightChara(3);
  EXPECT_EQ(Layout().GetLitCount(), 1);
}

// A position from a script outside 0..3 reaches no array; the operation skips the object.
TEST_F(TalkScreenTest, PositionsOutsideTheScreenAreSkipped) {
  layer_.active("alpha", 0, std::nullopt);
  Step();
  const Screen before = Lines();
  for (int position : {-1, 4, 1000, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(position);
    Layout().PlaceChara(position, false);
    Layout().LightChara(position);
    Layout().ShowCharaName(position);
    Layout().ShowCharaObject(position);
    Layout().HideCharaName(position);
    Layout().DimChara(position);
    Layout().RemoveChara(position, false);
    EXPECT_EQ(Layout().GetCharaObject(position), nullptr);
    EXPECT_EQ(Layout().GetNamePlate(position), nullptr);
    EXPECT_EQ(Lines(), before);
  }
  // A position whose slot holds nobody shows no plate.
  Layout().ShowCharaName(2);
  EXPECT_EQ(Lines(), before);
}

TEST_F(TalkScreenTest, HidingTheWindowKeepsCharactersBackgroundAndIndicator) {
  Layout().OnScriptStart();
  layer_.active("alpha", 0, std::nullopt);
  Layout().ShowBackground(0);
  Layout().ShowAutoIndicator(true);
  Layout().ShowMessage(0, "text", 0, 0);
  Layout().HideWindow();
  EXPECT_EQ(List().HiddenPriorities(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  for (int32_t shown : {-4, 5, 12}) EXPECT_EQ(LinesAt(shown).size(), 1u) << shown;
  Layout().ShowWindow();
  EXPECT_EQ(List().HiddenPriorities(), std::vector<int32_t>{});
}

TEST_F(TalkScreenTest, BackgroundsByIndex) {
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE(index);
    layer_.Reset();
    Layout().ShowBackground(index);
    const std::string size = index == 3 ? "1280x720" : "1920x1080";
    EXPECT_EQ(Lines(), Screen{"12 image 0,0 " + size + " src 0,0 FFFFFFFF"});
    List().ForEachEntry([&](int32_t, const IDrawObject& object) {
      EXPECT_EQ(dynamic_cast<const ImageDrawObject&>(object).Image(), layer_.CreateImage(kLayoutImagePaths[3 + index]));
    });
  }
  layer_.Reset();
  for (int index : {6, -1, INT_MIN}) Layout().ShowBackground(index);
  EXPECT_EQ(Lines(), Screen{});
  // Both stay listed, the later one drawn after (in front of) the earlier.
  Layout().ShowBackground(1);
  Layout().ShowBackground(4);
  std::vector<void*> images;
  List().ForEachEntry([&](int32_t, const IDrawObject& object) {
    images.push_back(dynamic_cast<const ImageDrawObject&>(object).Image());
  });
  EXPECT_EQ(images, (std::vector<void*>{layer_.CreateImage(kLayoutImagePaths[4]), layer_.CreateImage(kLayoutImagePaths[7])}));
}

// Scripts show their options in the message text; the choice calls put nothing on screen.
TEST_F(TalkScreenTest, ChoicesDrawNothing) {
  Layout().ShowChoices({"yes", "no"});
  for (int index : {0, 1, -1, INT_MAX}) {
    Layout().HighlightChoice(index);
    Layout().UnhighlightChoice(index);
  }
  Layout().HideChoices();
  EXPECT_EQ(Lines(), Screen{});
}

TEST_F(TalkScreenTest, AutoIndicatorOnAndOff) {
  Layout().ShowAutoIndicator(true);
  Layout().ShowAutoIndicator(true);
  EXPECT_EQ(Lines(), Screen{kIndicator});
  Layout().ShowAutoIndicator(false);
  EXPECT_EQ(Lines(), Screen{});
}

// How many step passes a fresh message holds the talk for, and its first wait.
struct WaitRun {
  int first = 0;
  int steps = 0;
};

TEST_F(TalkScreenTest, MessageWait) {
  EXPECT_EQ(Layout().GetMessageWait(), 0);
  auto run = [&](bool autoOn, int voiceFrames) {
    layer_.GetSetting().AutoFlag = autoOn;
    Layout().ShowMessage(0, "abc", 0, voiceFrames);
    WaitRun result{Layout().GetMessageWait(), 0};
    while (Layout().GetMessageWait() > 0 && result.steps < 1000) {
      Step();
      ++result.steps;
    }
    return result;
  };
  const int autoWait = layer_.GetSetting().AutoWait;
  // Auto off: only the reveal holds the talk; the auto wait at its end does not.
  const WaitRun off = run(false, 0);
  EXPECT_GT(off.first, autoWait);
  EXPECT_EQ(off.steps, off.first - autoWait + 1);
  // Auto on: the whole countdown, reveal and auto wait.
  const WaitRun on = run(true, 0);
  EXPECT_EQ(on.first, off.first);
  EXPECT_EQ(on.steps, on.first);
  // A voice longer than the reveal and the auto wait holds the talk while it plays, auto off too.
  const WaitRun voice = run(false, off.first + 100);
  EXPECT_EQ(voice.first, off.first + 100);
  EXPECT_EQ(voice.steps, voice.first - autoWait + 1);
}

TEST_F(TalkScreenTest, CharaObjectsForScripts) {
  layer_.active("alpha", 1, std::nullopt);
  const DrawObjectPtr standing = Layout().GetCharaObject(1);
  ASSERT_TRUE(standing);
  for (int position : {0, 2, 3, -1, 4, 1000}) EXPECT_EQ(Layout().GetCharaObject(position), nullptr) << position;
  // Through the script interface the same, nil for every position outside the screen.
  EXPECT_EQ(layer_.getCharDrawObjByPos(1), standing);
  EXPECT_EQ(layer_.getCharDrawObjByPos(1000), nullptr);
  // While skipping to the end, a fresh object that is not on screen.
  layer_.Control().skipToEnd = true;
  const DrawObjectPtr skipped = Layout().GetCharaObject(1);
  ASSERT_TRUE(dynamic_cast<NullDrawObject*>(skipped.get()));
  EXPECT_NE(skipped, standing);
  EXPECT_FALSE(List().Contains(skipped.get()));
  layer_.Control().skipToEnd = false;
}

}  // namespace
