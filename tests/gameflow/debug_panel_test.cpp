// The debug panel: row choice, each row's value with its repeat rule, decide and cancel, and its labels.
#include "gameflow/debug_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input.h"
#include "engine/scene_frame.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "records/player.h"
#include "records/save_data.h"
#include "support/menu_fixtures.h"

namespace {

// The fixture resets input, the save data and the player, and then opens stage select in its
// debug-panel sub-state.
class DebugPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInputState();
    InitSaveDataDefaults();
    g_GlobalSaveData.SetDefaults();
    ConstructPlayerGlobal();
    g_StageSelect = stStageSelectState{};
    g_StageSelect.SubState = stage_select_sub_state::kDebugPanel;
    g_Scene = kSceneStageSelect;
  }
  void TearDown() override {
    ResetInputState();
    g_StageSelect = stStageSelectState{};
    g_TitleState = stTitleState{};
    g_CurrentWorld = g_CurrentStage = 1;
    g_Scene = 0;
  }
  // The pressed bits are set for exactly one update and cleared afterwards, so no later update
  // sees them again.
  static void Press(uint32_t buttons) {
    g_ButtonEdges[0].Pressed = buttons;
    UpdateDebugPanel();
    g_ButtonEdges[0].Pressed = 0;
  }
  // A direction held for `frames` frames after its press.
  static void Hold(int index, int frames) {
    // The held bit is 1 shifted by the button index, and the hold length is read per index; both
    // are cleared after the update.
    g_ButtonEdges[0].Held = 1u << index;
    g_ButtonHoldFrames[index] = frames;
    UpdateDebugPanel();
    g_ButtonEdges[0].Held = 0;
    g_ButtonHoldFrames[index] = 0;
  }
};

TEST_F(DebugPanel, RowsAndWorldAndStageWrapAtBothEnds) {
  // Up from row 0 wraps to row 7, and down from 7 wraps back to 0.
  Press(kButtonUp);
  EXPECT_EQ(g_StageSelect.DebugRow, 7);
  Press(kButtonDown);
  EXPECT_EQ(g_StageSelect.DebugRow, 0);
  struct Case {
    int row, start;
    uint32_t button;
    int expected;
  };
  // World values run from 0 to 8 and stage values from 0 to 10, wrapping at both ends in both
  // directions.
  const Case kCases[] = {{0, 0, kButtonLeft, 8}, {0, 8, kButtonRight, 0}, {0, 4, kButtonRight, 5},
                         {1, 0, kButtonLeft, 10}, {1, 10, kButtonRight, 0}, {1, 4, kButtonLeft, 3}};
  for (const Case& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " from " + std::to_string(c.start));
    g_StageSelect.DebugRow = c.row;
    (c.row == 0 ? g_StageSelect.DebugWorld : g_StageSelect.DebugStage) = c.start;
    Press(c.button);
    EXPECT_EQ(c.row == 0 ? g_StageSelect.DebugWorld : g_StageSelect.DebugStage, c.expected);
  }
}

// Each case restores the same starting values, so a change comes from this one step alone.
TEST_F(DebugPanel, EachRowChangesItsValueByItsOwnRepeatRule) {
  struct Case {
    const char* name;
    int row;
    int hold;  // -1: a press
    int gems, working, maxHp, lives, enjoy;
  };
  // From gems 500 (working 500), maximum HP 3, lives 3, enjoy 0; every step to the right.
  const Case kCases[] = {
      {"gems on a press", 2, -1, 600, 600, 3, 3, 0},   {"gems held 14", 2, 14, 500, 500, 3, 3, 0},
      {"gems held 15", 2, 15, 500, 500, 3, 3, 0},      {"gems held 16", 2, 16, 600, 600, 3, 3, 0},
      {"row 3 does nothing", 3, -1, 500, 500, 3, 3, 0}, {"max HP on a press", 5, -1, 500, 500, 4, 3, 0},
      {"max HP never held", 5, 16, 500, 500, 3, 3, 0}, {"lives on a press", 6, -1, 500, 500, 3, 5, 0},
      {"lives held 4", 6, 4, 500, 500, 3, 5, 0},       {"lives held 6", 6, 6, 500, 500, 3, 3, 0},
      {"enjoy toggled", 7, -1, 500, 500, 3, 3, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_SaveData.Gems[0] = g_SaveData.WorkingGems = 500;
    g_Player.MaxHitPoints = 3;
    g_SaveData.Lives[0] = 3;
    g_GlobalSaveData.EnjoyMode = 0;
    g_StageSelect.DebugRow = c.row;
    if (c.hold < 0)
      Press(kButtonRight);
    else
      Hold(kButtonIndexRight, c.hold);
    // Gems move in steps of 100 and change Gems[0] and WorkingGems together. When the button is
    // held, they step at 16 frames but not at 14 or 15.
    EXPECT_EQ(g_SaveData.Gems[0], c.gems);
    EXPECT_EQ(g_SaveData.WorkingGems, c.working);
    EXPECT_EQ(g_Player.MaxHitPoints, c.maxHp);
    // Lives move in steps of 2. A hold steps at 4 and 8 frames but not at 6, and maximum HP steps
    // only on a press.
    EXPECT_EQ(g_SaveData.Lives[0], c.lives);
    EXPECT_EQ(g_GlobalSaveData.EnjoyMode, c.enjoy);
  }
  g_StageSelect.DebugRow = 6;
  // A left hold of 8 frames takes lives from 3 down to 1.
  Hold(kButtonIndexLeft, 8);
  EXPECT_EQ(g_SaveData.Lives[0], 1);
}

TEST_F(DebugPanel, DecideArmsTheAutoStartQuietlyAndCancelJustLeaves) {
  testsupport::EffectSounds sounds;
  g_StageSelect.DebugWorld = 2;
  g_StageSelect.DebugStage = 7;
  // Decide copies the panel's world and stage into the current ones, arms AutoStart and returns to
  // the map without a sound.
  Press(kButtonDecide);
  EXPECT_EQ(g_CurrentWorld, 2);
  EXPECT_EQ(g_CurrentStage, 7);
  EXPECT_EQ(g_StageSelect.AutoStart, 1);
  EXPECT_EQ(g_StageSelect.SubState, stage_select_sub_state::kMap);
  EXPECT_EQ(sounds.Played(), "");

  g_StageSelect = stStageSelectState{};
  g_StageSelect.SubState = stage_select_sub_state::kDebugPanel;
  // Cancel returns to the map and leaves AutoStart at 0.
  Press(kButtonCancel);
  EXPECT_EQ(g_StageSelect.SubState, stage_select_sub_state::kMap);
  EXPECT_EQ(g_StageSelect.AutoStart, 0);
}

TEST_F(DebugPanel, DrawsItsLabelsAndValues) {
  testsupport::RecordedText text;
  g_StageSelect.DebugWorld = 3;
  g_SaveData.Gems[0] = 1234;
  g_GlobalSaveData.EnjoyMode = 1;
  DrawDebugPanel();
  using testsupport::DrawnText;
  // Labels sit at x 480 on rows 40 apart from y 338, and their values at x 570.
  const DrawnText kExpected[] = {{u"ワールド", 480, 338}, {u"3", 570, 338},    {u"ステージ", 480, 378},
                                 {u"ジェム１", 480, 418}, {u"1234", 570, 418}, {u"MAXHP", 480, 538},
                                 {u"残機", 480, 578},     {u"エンジョイ", 480, 618}};
  for (const DrawnText& expected : kExpected) {
    const DrawnText* drawn = text.Find(expected.text);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->x, expected.x);
    EXPECT_EQ(drawn->y, expected.y);
  }
  // The enjoy value at (630, 618) is the last text drawn.
  EXPECT_EQ(text.Drawn().back(), (DrawnText{u"1", 630, 618}));
}

}  // namespace
