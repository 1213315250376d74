// The key-configuration screen, switched on by the tests: the menu, the reset question and the file it
// writes, the assignment by key and by pad button with its refusals, Escape, the exits to each opener, and
// what it draws.
#include "gameflow/key_config_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advtalk/ADVManager.h"
#include "advtalk/layer/InputFunctionLayer.h"
#include "engine/draw_queue.h"
#include "engine/game_folders.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "shell/app_shell.h"
#include "stageworld/stage_play_state.h"
#include "support/menu_fixtures.h"
#include "support/temp_folder.h"

namespace {

using testsupport::DrawnText;

// Two pads are set up: button n on either pad sets input bit 4 + n. Player 2 starts on pad 1, and
// the screen is switched on.
class KeyConfigScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetKeyMapState();
    ResetInputState();
    g_Scene = kSceneTitle;
    g_TitleState = stTitleState{};
    g_StageSelect = stStageSelectState{};
    g_StagePlaySubState = kStageWait;
    g_SaveFolder = folder_.WidePath() + u"/";
    // Two pads whose button n gives input bit 4 + n.
    g_PadCount = 2;
    g_PadNames = {"pad one", "pad two"};
    for (const std::string& name : g_PadNames)
      for (int n = 0; n < 20; ++n) g_PadLayouts[name].Bits[n] = 1u << (n + 4);
    ResetKeyBindings();
    // Player 2 gets pad 1 after the bindings are reset, so the pad test can see pads swap between
    // players.
    g_PlayerPadNo[1] = 1;
    g_KeyConfigOpen = 1;
  }
  void TearDown() override {
    g_SaveFolder.clear();
    ResetInputState();
    ResetKeyMapState();
    g_Scene = 0;
  }
  // One frame with these logical buttons newly pressed by player 1.
  void Press(uint32_t buttons) {
    g_ButtonEdges[0].Pressed = buttons;
    UpdateKeyConfigScreen();
    g_ButtonEdges[0].Pressed = 0;
  }
  void Key(int code) {
    // Each call gives one new key code for one update, and the count is cleared so that the next
    // update sees no key.
    g_NewKeys[0] = uint8_t(code);
    g_NewKeyCount = 1;
    UpdateKeyConfigScreen();
    g_NewKeyCount = 0;
  }
  // A frame with the pad button down, then one with it up again.
  void PadButton(int pad, int index) {
    // The bit matches the fixture's layout, 1 << (index + 4). The second update lets the screen
    // see the button come back up.
    g_PadBits[pad] = 1u << (index + 4);
    UpdateKeyConfigScreen();
    g_PadBits[pad] = 0;
    UpdateKeyConfigScreen();
  }
  // Decide on the first menu item enters assignment. The sound log is then read to empty it, so
  // each case sees only its own sounds.
  void StartAssigning() {
    Press(kButtonDecide);
    ASSERT_EQ(KeyConfigScreen().Mode, KeyConfigMode::Assigning);
    sounds_.Played();
  }
  KeyConfigScreenState& Screen() { return KeyConfigScreen(); }

  testsupport::TempFolder folder_;
  testsupport::EffectSounds sounds_;
};

}  // namespace

TEST_F(KeyConfigScreenTest, StartsWithTheRowsInPlace) {
  // Row y is (174 + 35 × row) × 0.75, so row 0 is at 130.5 and row 13 at 629 × 0.75 = 471.75.
  EXPECT_EQ(Screen().PromptX[0], 397.5f);
  EXPECT_EQ(Screen().PromptY[0], 130.5f);
  EXPECT_EQ(Screen().PromptY[13], (174.0f + 35.0f * 13) * 0.75f);
  EXPECT_EQ(Screen().Mode, KeyConfigMode::Menu);
}

TEST_F(KeyConfigScreenTest, TheMenuMovesAndWraps) {
  struct Case { uint32_t button; int cursor; };
  // Three menu items wrap: left from 0 goes to 2 and right from 2 goes to 0. Up moves nothing and
  // plays no sound.
  const Case kCases[] = {{kButtonLeft, 2}, {kButtonRight, 0}, {kButtonRight, 1}, {kButtonRight, 2},
                         {kButtonRight, 0}, {kButtonUp, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cursor);
    Press(c.button);
    EXPECT_EQ(Screen().MenuCursor, c.cursor);
    EXPECT_EQ(sounds_.Played(), c.button == kButtonUp ? "" : "cursor");
  }
  Press(kButtonRight);
  sounds_.Played();
  Press(kButtonDown);  // down starts the assignment only from its own item
  EXPECT_EQ(Screen().Mode, KeyConfigMode::Menu);
  Press(kButtonLeft);
  sounds_.Played();
  Press(kButtonDown);
  EXPECT_EQ(Screen().Mode, KeyConfigMode::Assigning);
  EXPECT_EQ(sounds_.Played(), "decide");
}

TEST_F(KeyConfigScreenTest, ResetAsksWritesTheFileAndSays) {
  g_KeyBindings[0][0] = 0x11;
  // Item 1 opens the reset question.
  Press(kButtonRight);
  Press(kButtonDecide);
  ASSERT_EQ(Screen().Mode, KeyConfigMode::ResetQuestion);
  sounds_.Played();
  Press(kButtonDecide);  // the question starts on no
  EXPECT_EQ(Screen().Mode, KeyConfigMode::Menu);
  EXPECT_EQ(g_KeyBindings[0][0], 0x11);
  Press(kButtonDecide);
  Press(kButtonCancel);
  EXPECT_EQ(Screen().Mode, KeyConfigMode::Menu);
  EXPECT_FALSE(folder_.Exists("KeyMap.ini"));

  Press(kButtonDecide);
  sounds_.Played();
  // Left moves to yes. Deciding on yes restores the default bindings (up becomes 0xC8), writes
  // KeyMap.ini with CRLF line ends and shows a message.
  Press(kButtonLeft);
  EXPECT_EQ(sounds_.Played(), "cursor");
  Press(kButtonDecide);
  EXPECT_EQ(sounds_.Played(), "decide");
  EXPECT_EQ(Screen().Mode, KeyConfigMode::ResetDone);
  EXPECT_EQ(g_KeyBindings[0][0], 0xC8);
  const std::string file = folder_.Read("KeyMap.ini");
  EXPECT_EQ(file.substr(0, 32), "[PLAYER1]\r\nPADNO=0\r\nKEYBOARD=1\r\n");
  EXPECT_NE(file.find("\r\nMAGIC=8\r\nSPIRIT=7\r\n"), std::string::npos);
  Press(kButtonCancel);  // only decide closes the message
  EXPECT_EQ(Screen().Mode, KeyConfigMode::ResetDone);
  Press(kButtonDecide);
  EXPECT_EQ(Screen().Mode, KeyConfigMode::Menu);
}

TEST_F(KeyConfigScreenTest, AssignmentByKeyWithItsRefusals) {
  StartAssigning();
  // The first key chooses the keyboard, binds up and clears the other 19 key slots.
  Key(0x11);  // W: the keyboard becomes the device and W goes up
  EXPECT_EQ(Screen().Step, kButtonIndexDown);
  EXPECT_EQ(g_KeyBindings[0][0], 0x11);
  for (int slot = 1; slot < 20; ++slot) EXPECT_EQ(g_KeyBindings[0][slot], 0) << slot;
  struct Case { const char* name; int key; int stepAfter; bool taken; };
  // Refused keys play no sound and keep the step. Decide, cancel and magic may share one key, but
  // a key already bound is refused for the direction and action steps after them.
  const Case kCases[] = {
      {"a key bound to a direction", 0x11, 1, false}, {"down", 0x1F, 2, true}, {"left", 0x1E, 3, true},
      {"right", 0x20, 4, true},                     {"right's key again", 0x20, 4, false},
      {"decide", 0x2C, 5, true},                    {"cancel on decide's key", 0x2C, 6, true},
      {"magic on decide's key", 0x2C, 7, true},     {"a key bound to magic", 0x2C, 7, false},
      {"jump", 0x39, 8, true},                      {"walk", 0x2D, 9, true},
      {"magic change", 0x2E, 10, true},             {"magic drop", 0x2F, 11, true},
      {"a key bound to walk", 0x2D, 11, false},     {"menu", 0x30, 12, true},
      {"step 12 binds nothing", 0x31, 13, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Key(c.key);
    EXPECT_EQ(Screen().Step, c.stepAfter);
    EXPECT_EQ(sounds_.Played(), c.taken ? "menu" : "");
  }
  // Step 12 accepts a key without storing it, so slots 12 to 19 stay 0.
  const int expected[12] = {0x11, 0x1F, 0x1E, 0x20, 0x2C, 0x2C, 0x2C, 0x39, 0x2D, 0x2E, 0x2F, 0x30};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), g_KeyBindings[0]));
  EXPECT_FALSE(folder_.Exists("KeyMap.ini"));
  const InputFunctionLayer& talkButtons = *ADVManager::GetInstance()->GetButtons();
  EXPECT_NE(talkButtons.KeyCodes(0), std::vector<int>{0x11});
  Key(0x32);  // after step 13 the assignment ends, is written and reaches the talk buttons
  EXPECT_EQ(Screen().Mode, KeyConfigMode::Menu);
  EXPECT_EQ(talkButtons.KeyCodes(0), std::vector<int>{0x11});
  // When the assignment ends, the talk buttons receive the new codes; slot 8 gets menu's key plus
  // 0x01, the code the Escape test uses.
  EXPECT_EQ(talkButtons.KeyCodes(8), (std::vector<int>{0x30, 0x01}));
  for (int slot = 12; slot < 20; ++slot) EXPECT_EQ(g_KeyBindings[0][slot], 0) << slot;
  ResetKeyBindings();
  // Reloading after a reset gives the same bindings, which shows that the finished assignment was
  // saved to the file.
  LoadKeyMap();
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), g_KeyBindings[0]));
}

TEST_F(KeyConfigScreenTest, AssignmentByPadButtonTakesThePadFromPlayerTwo) {
  StartAssigning();
  Key(0);  // nothing new: no step taken
  // The first pad button (button 3 of pad 1, player 2's pad) picks the pad. Player 1 takes pad 1
  // and hands pad 0 to player 2. The direction steps are skipped, so the step jumps to decide.
  PadButton(1, 3);
  EXPECT_EQ(Screen().Step, kButtonIndexDecide);
  EXPECT_EQ(g_PlayerPadNo[0], 1);
  EXPECT_EQ(g_PlayerPadNo[1], 0);  // swapped with player 1's old pad
  for (int slot = 0; slot < 20; ++slot) EXPECT_EQ(g_PadBindings[0][slot], 255) << slot;
  struct Case { const char* name; int pad, button, stepAfter; };
  // Decide, cancel and magic may share button 0, but jump may not. A button on pad 0 is ignored
  // once pad 1 is chosen.
  const Case kCases[] = {
      {"decide", 1, 0, 5},           {"cancel on decide's button", 1, 0, 6}, {"magic on it too", 1, 0, 7},
      {"a button bound to magic", 1, 0, 7}, {"the other pad", 0, 5, 7}, {"jump", 1, 1, 8},
      {"walk", 1, 2, 9},             {"change", 1, 4, 10}, {"drop", 1, 5, 11}, {"menu", 1, 6, 12},
      {"step 12", 1, 7, 13},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PadButton(c.pad, c.button);
    EXPECT_EQ(Screen().Step, c.stepAfter);
  }
  Key(0x2C);  // keys do not bind while the pad is being assigned
  EXPECT_EQ(Screen().Step, 13);
  PadButton(1, 8);
  EXPECT_EQ(Screen().Mode, KeyConfigMode::Menu);
  // The direction slots stay 255, and step 12's button 7 is not stored.
  const int expected[12] = {255, 255, 255, 255, 0, 0, 0, 1, 2, 4, 5, 6};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), g_PadBindings[0]));
  EXPECT_NE(folder_.Read("KeyMap.ini").find("PADNO=1\r\n"), std::string::npos);
}

TEST_F(KeyConfigScreenTest, EscapeEndsTheAssignmentAndReloads) {
  folder_.Write("KeyMap.ini", "[PLAYER1]\r\nKEY_UP=17\r\n");
  LoadKeyMap();
  StartAssigning();
  // Key 0x20 binds up and clears slot 1 before the escape.
  Key(0x20);
  ASSERT_EQ(g_KeyBindings[0][1], 0);
  // Escape leaves the assignment and reloads the file, which sets up to 17 and puts slot 1 back at
  // 0xD0.
  Key(0x01);
  EXPECT_EQ(Screen().Mode, KeyConfigMode::Menu);
  EXPECT_EQ(g_KeyBindings[0][0], 17);
  EXPECT_EQ(g_KeyBindings[0][1], 0xD0);
}

TEST_F(KeyConfigScreenTest, EachExitReturnsToItsOpener) {
  struct Case {
    const char* name;
    int scene, titleSub, selectSub, stageSub;
    int sceneAfter, selectSubAfter, stageSubAfter;
  };
  // Stage-select sub-states 1 and 3 return to 0 and puzzle sub-state 11 returns to 1; both
  // main-loop scenes go back to the title.
  const Case kCases[] = {
      {"title options overlay", kSceneTitle, 1, 0, 0, kSceneTitle, 0, 0},
      {"stage-select options overlay", kSceneStageSelect, -1, 2, 0, kSceneStageSelect, 2, 0},
      {"stage-select sub-state 1", kSceneStageSelect, -1, 1, 0, kSceneStageSelect, 0, 0},
      {"stage-select sub-state 3", kSceneStageSelect, -1, 3, 0, kSceneStageSelect, 0, 0},
      {"puzzle-stage options overlay", kScenePuzzleStage, -1, 0, 10, kScenePuzzleStage, 0, 10},
      {"puzzle-stage sub-state 11", kScenePuzzleStage, -1, 0, 11, kScenePuzzleStage, 0, 1},
      {"main-loop scene 1", kSceneKeyConfigSwitched, -1, 0, 0, kSceneTitle, 0, 0},
      {"main-loop scene 2", kSceneKeyConfig, -1, 0, 0, kSceneTitle, 0, 0},
  };
  for (const Case& c : kCases) {
    for (bool byBackItem : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (byBackItem ? ", back" : ", cancel"));
      g_Scene = c.scene;
      g_TitleState.SubState = c.titleSub;
      g_StageSelect.SubState = c.selectSub;
      g_StagePlaySubState = c.stageSub;
      // The flag is set again for each case because every exit clears it.
      g_KeyConfigOpen = 1;
      // The back item is the third menu item, reached by pressing left from item 0.
      if (byBackItem) {
        Press(kButtonLeft);
        sounds_.Played();
        Press(kButtonDecide);
      } else {
        Press(kButtonCancel);
      }
      EXPECT_EQ(sounds_.Played(), "cancel");
      EXPECT_EQ(g_KeyConfigOpen, 0);
      EXPECT_EQ(g_Scene, c.sceneAfter);
      EXPECT_EQ(g_StageSelect.SubState, c.selectSubAfter);
      EXPECT_EQ(g_StagePlaySubState, c.stageSubAfter);
      EXPECT_EQ(Screen().MenuCursor, 0);  // the screen is reset on the way out
    }
  }
}

TEST_F(KeyConfigScreenTest, DrawsTheDeviceTheBoundNamesAndThePromptOnItsRow) {
  testsupport::RecordedText text;
  DrawKeyConfigScreen();
  EXPECT_NE(text.Find(u"キーボード"), nullptr);
  ASSERT_NE(text.Find(u"PAD 0"), nullptr);
  // Drawn positions are whole numbers, so row 0's 130.5 is drawn at 130 and row 11's 419.25 at
  // 419.
  EXPECT_EQ(*text.Find(u"キーボード"), (DrawnText{u"キーボード", 1400, 94}));
  EXPECT_EQ(*text.Find(u"UP"), (DrawnText{u"UP", 1100, 130}));      // row 0 at y 130.5
  EXPECT_EQ(*text.Find(u"ESCAPE"), (DrawnText{u"ESCAPE", 1100, 419}));  // row 11 at y 419.25

  StartAssigning();
  Key(0x2C);  // up on Z, the other key slots cleared
  text.Drawn().clear();
  DrawKeyConfigScreen();
  EXPECT_EQ(*text.Find(u"Z"), (DrawnText{u"Z", 1100, 130}));
  EXPECT_EQ(*text.Find(u"下方向に設定するキーを押してください"),
            (DrawnText{u"下方向に設定するキーを押してください", 397, 156}));  // row 1 at y 156.75
  // After binding only up, the screen draws four texts: the device, the pad and one key name plus
  // the prompt.
  EXPECT_EQ(text.Drawn().size(), 4u);  // device, pad, one name, the prompt

  Key(0x01);
  StartAssigning();
  // Button 2 chooses pad 0 and moves to decide, and button 9 binds decide, so the prompt moves on
  // to cancel.
  PadButton(0, 2);
  PadButton(0, 9);
  text.Drawn().clear();
  DrawKeyConfigScreen();
  EXPECT_NE(text.Find(u"ゲームパッド"), nullptr);
  EXPECT_EQ(*text.Find(u"9"), (DrawnText{u"9", 1100, 235}));  // decide's row 4 at y 235.5
  EXPECT_NE(text.Find(u"メニューのキャンセルに設定するキーを押してください\n\n       アクションに使うキーと重複してOK！"),
            nullptr);
}

TEST_F(KeyConfigScreenTest, ThePanelComesFromSetFive) {
  ResetImageSetState();
  // Six image sets are created, so kConfigSet exists.
  g_ImageSetCount = 6;
  InitImageSets();
  // The queue is only read and never drawn, so any handle value will do.
  g_ImageSets[kConfigSet].Handles = {910000};  // a stand-in handle: the queue is read, never drawn
  g_DrawQueue.clear();
  DrawKeyConfigScreen();
  ASSERT_FALSE(g_DrawQueue.empty());
  // Every queued command of the screen uses the config image set.
  for (const stDrawCommand& command : g_DrawQueue) EXPECT_EQ(command.ImageSet, &g_ImageSets[kConfigSet]);
  g_DrawQueue.clear();
  ResetImageSetState();
}

TEST_F(KeyConfigScreenTest, MainLoopSceneOneRunsOnlyWhileSwitchedOn) {
  g_KeyConfigOpen = 0;
  g_Scene = kSceneKeyConfigSwitched;
  // The pressed bits stay set across all three turns, so each turn that runs the screen moves the
  // cursor right by one.
  g_ButtonEdges[0].Pressed = kButtonRight;
  RunMainLoopTurn();
  EXPECT_EQ(Screen().MenuCursor, 0);
  g_KeyConfigOpen = 1;
  // Scene kSceneKeyConfigSwitched runs the screen only while g_KeyConfigOpen is 1.
  RunMainLoopTurn();
  EXPECT_EQ(Screen().MenuCursor, 1);
  g_Scene = kSceneKeyConfig;
  g_KeyConfigOpen = 0;
  // Scene kSceneKeyConfig runs the screen even with the flag at 0.
  RunMainLoopTurn();
  EXPECT_EQ(Screen().MenuCursor, 2);
}
