// The stage names: the table's exact texts, where the label and title are drawn in the puzzle stage and on
// the stage-select map, and a glyph in both shipped stage-name fonts for every character of the table.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/font.h"
#include "gameflow/puzzle_scene_fixture.h"
#include "gameflow/stage_select.h"

namespace {

// Joins the game-data folder and the file name, then widens each byte to a char16_t. The result is
// null if loading fails, which SetUp asserts against.
std::unique_ptr<Tarvo::CFontSprite2D> ShippedFont(const char* name) {
  std::string path = QUILLMOOR_GAME_DATA "/";
  path += name;
  return LoadSpriteFont(std::u16string(path.begin(), path.end()).c_str());
}

using Sprite = std::tuple<const stImageSet*, float, float, float, float, float, float, uint16_t, uint32_t>;
// Reduces each queued command to its image set, source x, y, w, destination x, y, w, priority and
// colour, so that two draws compare by value.
std::vector<Sprite> QueuedSprites() {
  std::vector<Sprite> sprites;
  for (const stDrawCommand& c : g_DrawQueue) {
    const auto& s = c.Image.Source;
    const auto& d = c.Image.Destination;
    sprites.emplace_back(c.ImageSet, s.x, s.y, s.w, d.x, d.y, d.w, c.Priority, c.Color);
  }
  return sprites;
}

class StageNames : public PuzzleSceneTest {
 protected:
  void SetUp() override {
    PuzzleSceneTest::SetUp();
    g_Fonts[3] = ShippedFont("font_stasel.lfw");
    g_Fonts[4] = ShippedFont("font_stasel_s.lfw");
    ASSERT_NE(g_Fonts[3], nullptr);
    ASSERT_NE(g_Fonts[4], nullptr);
  }
  void TearDown() override {
    DeleteAllFonts();
    g_Scene = 0;
    PuzzleSceneTest::TearDown();
  }
};

// Labels are compared exactly, including their trailing ASCII or full-width space. Stages outside
// 1–50 have no entry.
TEST(StageNameTable, ExactTextsAndOffsets) {
  struct Case {
    int stage;
    const char16_t* label;
    const char16_t* title;
    int dx;
  };
  const Case kCases[] = {
      {1, u"肩慣らし-1 ", u"「始」を押しましょう", 120},
      {10, u"肩慣らし-10", u"おにぎりが焼けぬよう", 90},
      {11, u"大祷樹の森-1　", u"兵の向きとしめじの位置", 100},
      {21, u"Fennick千水峡-1　", u"三叉の鉾", 160},
      {50, u"霧厳城-10", u"Fennickを見渡す天守閣", 70},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stage);
    const StageName* name = StageNameOf(c.stage);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(name->label), c.label);
    EXPECT_EQ(std::u16string(name->title), c.title);
    EXPECT_EQ(name->titleDx, c.dx);
  }
  for (int stage : {0, 51, -1}) EXPECT_EQ(StageNameOf(stage), nullptr) << stage;
}

// The expected sprites are drawn directly. The label uses font 4 at (1366, 48) in the puzzle stage
// only. The title uses font 3 at 1366 + titleDx, 76, in both scenes. Both use priority 33257, and
// the colour's alpha is 0xC8, which is the panel alpha of 200. DrawStageName must queue the same
// sprites from (1366.7, 48.2), so the fractions are dropped.
TEST_F(StageNames, LabelInThePuzzleStageOnlyTitleEverywhere) {
  g_StagePlayState.PanelAlpha = 200;
  const uint32_t color = 0xC8FFFFFF;
  for (int stage : {1, 10, 11, 21, 50}) {
    for (int scene : {kScenePuzzleStage, kSceneStageSelect}) {
      SCOPED_TRACE(testing::Message() << "stage " << stage << " scene " << scene);
      g_CurrentStage = stage;
      g_Scene = scene;
      const StageName& name = *StageNameOf(stage);
      g_DrawQueue.clear();
      if (scene == kScenePuzzleStage) g_Fonts[4]->DrawStringProportional(name.label, 1366, 48, 33257, color);
      g_Fonts[3]->DrawStringProportional(name.title, 1366 + name.titleDx, 76, 33257, color);
      const std::vector<Sprite> expected = QueuedSprites();
      ASSERT_FALSE(expected.empty());
      g_DrawQueue.clear();
      g_StagePlayState.DrawStageName(1366.7f, 48.2f);
      EXPECT_EQ(QueuedSprites(), expected);
    }
  }
  // Stages without a table entry queue nothing.
  for (int stage : {0, 51}) {
    g_CurrentStage = stage;
    g_Scene = kScenePuzzleStage;
    g_DrawQueue.clear();
    g_StagePlayState.DrawStageName(1366, 48);
    EXPECT_TRUE(g_DrawQueue.empty()) << stage;
  }
}

// Every character of the label and title of all 50 entries must have a glyph in both fonts 3 and
// 4.
TEST_F(StageNames, EveryCharacterOfTheTableHasAGlyphInBothFonts) {
  for (int stage = 1; stage <= 50; ++stage) {
    const StageName& name = *StageNameOf(stage);
    for (const char16_t* text : {name.label, name.title}) {
      for (const char16_t* c = text; *c; ++c) {
        for (int slot : {3, 4}) {
          EXPECT_NE(g_Fonts[slot]->FindGlyph(*c), nullptr)
              << "stage " << stage << " slot " << slot << " U+" << std::hex << int(*c);
        }
      }
    }
  }
}

}  // namespace
