// The talk screen under test: a talk layer over the real layout, small pictures for the nine layout images,
// a font whose every glyph is 7 wide (so halved widths have fractions), this game's message-window values,
// and three registered characters without pictures ("alpha" shows as "Alpha", 35 wide).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/laid_out_children.h"
#include "engine/FontPhysicalLayer.h"
#include "stageworld/character_manager.h"
#include "support/draw_list_print.h"
#include "support/image_fixtures.h"
#include "support/screen_talk_layer.h"
#include "support/script_files.h"

class SevenWideFont : public RecordingFontLayer {
 public:
  void MeasureGlyph(const char*, int* advance, int* height) override {
    if (advance) *advance = 7;
    if (height) *height = size;
  }
};

inline const char* const kLayoutImagePaths[9] = {
    "talk/talksystem.png", "talk/auto.png",    "talk/backlog.png", "talk/bg/cutin01.png", "talk/bg/cutin02.png",
    "talk/bg/ed03.png",    "talk/bg/bg01.png", "talk/bg/bg02.png", "img/bg/BG_01_b.png"};

class TalkScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStageWorld();
    files_.Add(ScriptHost::kLibraryScript, testsupport::WithBom(""));
    files_.Add(ScriptHost::kCharacterScript, testsupport::WithBom(""));
    const auto png = fixtures::FlatRgbaPng(4, 4, 200);
    for (const char* path : kLayoutImagePaths) files_.Add(path, std::string(png.begin(), png.end()));
    ASSERT_TRUE(layer_.SetUpAsGame());
    for (const char* name : {"alpha", "beta", "gamma"}) {
      std::string display = name;
      display[0] = char(display[0] - 'a' + 'A');
      layer_.StoreCharaInfo({name, display, {}, {}});
    }
  }
  void TearDown() override {
    layer_.CloseAndRelease();
    ResetStageWorld();
  }

  MoskADVDrawLayer& Layout() { return *layer_.layout; }
  ADVDrawList& List() { return *layer_.GetDrawList(); }
  std::vector<std::string> Lines() { return testsupport::DrawListLines(List()); }
  // The step pass, which erases what was flagged deleted.
  void Step() { List().StepObjects(false); }
  // The layout's entries at one priority.
  std::vector<std::string> LinesAt(int32_t priority) {
    std::vector<std::string> lines;
    const std::string prefix = std::to_string(priority) + " ";
    for (const std::string& line : Lines()) {
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  testsupport::ScriptFiles files_;
  testsupport::ScreenTalkLayer layer_{std::make_shared<SevenWideFont>()};
};

// The bytes of a laid-out string's characters, in order.
inline std::string StringText(const IDrawObject& object) {
  std::string text;
  if (auto* composite = dynamic_cast<const CompositeDrawObject*>(&object)) {
    for (const DrawObjectPtr& child : composite->Children()) {
      if (auto* glyph = dynamic_cast<const TextDrawObject*>(child.get())) text += glyph->Bytes();
    }
  }
  return text;
}
