// The shop, with its rows and image sets filled by the test: purchases and their effects, the gems, the
// lines and poses, the phases, the music, the milestones, the cursor and what the menu draws.
#include "gameflow/cShopManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "gameflow/stage_select.h"
#include "kit/dx_graphics.h"
#include "kit/ogg_encode.h"
#include "kit/testing/handles.h"
#include "records/bgm.h"
#include "records/player.h"
#include "records/save_data.h"
#include "stageworld/character_manager.h"
#include "stageworld/stage_play_state.h"
#include "support/menu_fixtures.h"

namespace {

using testsupport::DrawnText;

// Each test starts in stage select's shop sub-state with default save data, a freshly built
// player, cleared input and 1000 working gems. TearDown resets the shop manager and the stage
// world again, so no shop state carries over to the next test.
class Shop : public ::testing::Test {
 protected:
  void SetUp() override {
    InitShopManager();
    InitSaveDataDefaults();
    g_GlobalSaveData.SetDefaults();
    ConstructPlayerGlobal();
    ResetInputState();
    ResetStageWorld();
    InitObjectPools();
    g_Scene = kSceneStageSelect;
    g_StageSelect.SubState = stage_select_sub_state::kShop;
    g_SaveData.WorkingGems = 1000;
  }
  void TearDown() override {
    ResetStageWorld();
    ResetInputState();
    InitShopManager();
    g_Scene = 0;
  }
  // Fills a row with an item and its price.
  static void Row(int row, int id, int price) {
    // Rows keeps item ids in its first kShopRows cells and prices in the next kShopRows cells; for
    // example, row 2's price is Rows[kShopRows + 2]. The draw test also writes a later group at 3
    // * kShopRows.
    g_ShopManager.Rows[row] = id;
    g_ShopManager.Rows[kShopRows + row] = price;
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) UpdateShop();
  }
  static void Press(uint32_t buttons) {
    // The decide, cancel or direction bits are set as new presses for player 0 during one
    // UpdateShop call and then cleared, so the next frame sees no fresh press.
    g_ButtonEdges[0].Pressed = buttons;
    UpdateShop();
    g_ButtonEdges[0].Pressed = 0;
  }
  // Past the open phase, into the menu.
  static void OpenToMenu() {
    // The open phase lasts 60 frames: PhasesAndMilestones finds UpdateOpen still set after 59
    // frames and UpdateMenu after 60.
    Frames(60);
    ASSERT_EQ(g_ShopManager.Update, &cShopManager::UpdateMenu);
  }
  // Row 0 holds the item; decide is pressed `times` times.
  void Buy(int id, int price, int times = 1) {
    Row(0, id, price);
    g_ShopManager.Cursor = 0;
    // Setting the menu's update and draw handlers directly skips the open phase, so a decide on
    // cursor 0 buys at once.
    g_ShopManager.Update = &cShopManager::UpdateMenu;
    g_ShopManager.Draw = &cShopManager::DrawMenuCursor;
    for (int i = 0; i < times; ++i) Press(kButtonDecide);
  }
  // Slot 0's purchase cell for the id; 1 marks a one-time item as sold.
  static int Bought(int id) { return g_SaveData.ShopPurchases[0][id]; }

  // Records the effect sounds the shop plays; tests compare Played() with the expected names.
  testsupport::EffectSounds sounds_;
};

// Looks only at active main-effect records and needs an exact position match; the expected
// positions are whole numbers taken from the player's position.
bool HasEffect(int kind, float x, float y) {
  for (const cEffectRecord& e : cCharacterManagerObj.MainEffects)
    if (e.Active && e.Kind == kind && e.X == x && e.Y == y) return true;
  return false;
}

}  // namespace

TEST_F(Shop, Purchases) {
  struct Case {
    const char* name;
    int id, price, times;
    int message, working, spent;
    std::function<bool()> effect;
  };
  // Message 77 follows a sale, 78 means short of gems and 82 means sold out; 0 means the id sold
  // nothing. Working gems are always 1000 minus the amount spent. Item 48 bought twice at 10
  // leaves 980 and raises the multiplier 1.25 then 1.5. Item 49's second decide is refused as sold
  // out, so 990 is left. Item 43 lifts maximum HP from 5 to 6 and HP from 2 to 3.
  const Case kCases[] = {
      {"43 raises maximum and current HP", 43, 100, 1, 77, 900, 100,
       [] { return g_Player.MaxHitPoints == 6 && g_Player.HitPoints == 3; }},
      {"45 below full HP refills", 45, 100, 1, 77, 900, 100, [] { return g_Player.HitPoints == 5; }},
      {"46 once per visit", 46, 100, 2, 77, 900, 100,
       [] {
         // Item 46 charges only once per visit: two decides at 100 still leave 900. It stores the
         // player's position as the checkpoint and places effect 85 ten units above it.
         return g_ShopManager.CheckpointBought && g_Player.CheckpointX == 500 && g_Player.CheckpointY == 400 &&
                HasEffect(85, 500, 390);
       }},
      {"47 raises the enemy level", 47, 10, 1, 77, 990, 10, [] { return g_SaveData.InfoBlock[0][21] == 1; }},
      {"48 twice, never sold out", 48, 10, 2, 77, 980, 20,
       [] { return g_SaveData.Multipliers[0][0] == 1.5f && Bought(48) == 0; }},
      {"49 once, then sold out", 49, 10, 2, 82, 990, 10,
       [] { return g_SaveData.Multipliers[0][0] == 1.25f && Bought(49) == 1; }},
      {"53 marks itself", 53, 10, 1, 77, 990, 10,
       [] { return g_SaveData.Multipliers[0][1] == 1.25f && Bought(53) == 1; }},
      {"64 is multiplier 6 and marks itself", 64, 10, 1, 77, 990, 10,
       [] { return g_SaveData.Multipliers[0][5] == 1.25f && Bought(64) == 1; }},
      {"41 takes the gems and nothing else", 41, 10, 1, 77, 990, 10, [] { return Bought(41) == 0; }},
      {"44 has no item: paid for, no effect", 44, 10, 1, 77, 990, 10, [] { return Bought(44) == 0; }},
      {"a price above the working gems", 43, 1001, 1, 78, 1000, 0, [] { return g_Player.MaxHitPoints == 5; }},
      {"the whole working gems", 43, 1000, 1, 77, 0, 1000, [] { return g_Player.MaxHitPoints == 6; }},
      {"id 0 sells nothing", 0, 10, 1, 0, 1000, 0, [] { return true; }},
      {"a negative id sells nothing", -3, 10, 1, 0, 1000, 0, [] { return true; }},
      {"an id past the purchase cells is refused", 100, 10, 1, 0, 1000, 0, [] { return true; }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // SetUp runs again for each case so that gems, purchases and the player start from the same
    // values each time.
    SetUp();
    // HP 2 of 5 lets items 43 and 45 show a change, and the position (500, 400) is where item 46
    // puts the checkpoint.
    g_SaveData.MaxHp[0] = 5;
    g_Player.MaxHitPoints = 5;
    g_Player.HitPoints = 2;
    g_Player.PositionX = 500;
    g_Player.PositionY = 400;
    Buy(c.id, c.price, c.times);
    EXPECT_EQ(g_ShopManager.Message, c.message);
    EXPECT_EQ(g_SaveData.WorkingGems, c.working);
    EXPECT_EQ(g_SaveData.GemsSpent[0], c.spent);
    // No purchase counts as earned gems, not even a refused or refunded one.
    EXPECT_EQ(g_SaveData.GemsEarned[0], 0);
    EXPECT_TRUE(c.effect());
  }
}

TEST_F(Shop, HintItemsAndTheDamageViewMarkThemselves) {
  // For each hint item, the first decide buys and marks it, and the second answers sold out (82)
  // without charging. Seven items at 10 gems each spend 70, which leaves 930.
  for (int id : {68, 69, 70, 71, 72, 73, 75}) {
    SCOPED_TRACE(id);
    Buy(id, 10);
    EXPECT_EQ(Bought(id), 1);
    Press(kButtonDecide);
    EXPECT_EQ(g_ShopManager.Message, 82);
  }
  EXPECT_EQ(g_SaveData.WorkingGems, 930);
}

// Item 45 at full HP answers 79 and refunds the price: working gems stay 1000, and neither the
// spent nor the earned counter moves.
TEST_F(Shop, TeaAtFullHpGivesThePriceBackWithoutCountingItEarned) {
  g_SaveData.MaxHp[0] = 5;
  g_Player.HitPoints = 5;
  Buy(45, 100);
  EXPECT_EQ(g_ShopManager.Message, 79);
  EXPECT_EQ(g_SaveData.WorkingGems, 1000);
  EXPECT_EQ(g_SaveData.GemsSpent[0], 0);
  EXPECT_EQ(g_SaveData.GemsEarned[0], 0);
  EXPECT_EQ(g_Player.HitPoints, 5);
}

TEST_F(Shop, LinesStayTheirTimeWithTheirPoses) {
  struct Case { int line; int frames; };
  const Case kCases[] = {{76, 150}, {77, 120}, {78, 120}, {79, 120}, {80, 120}, {81, 0}, {82, 0}};
  Row(0, 43, 10);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    g_ShopManager.Update = &cShopManager::UpdateMenu;
    g_ShopManager.Message = c.line;
    g_ShopManager.MessageCounter = 0;
    // The loop runs one frame short of the line's time, so the single frame at 363 is the one that
    // must switch the message.
    Frames(c.frames > 0 ? c.frames - 1 : 300);
    EXPECT_EQ(g_ShopManager.Message, c.line);
    if (c.frames == 0) continue;
    Frames(1);
    EXPECT_EQ(g_ShopManager.Message, 43);
  }
  // The poses each line sets when the shop shows it.
  struct PoseCase { const char* name; std::function<void()> show; int line, pose0, pose1; };
  // Both poses are set to 2 before each case, and each line sets its own pair. "goodbye" is the up
  // press from row 0, which moves to the exit row and shows 81.
  const PoseCase kPoses[] = {
      {"thanks", [this] { Buy(43, 10); }, 77, 2, 1},
      {"short of gems", [this] { Buy(43, 5000); }, 78, 1, 2},
      {"already full, after the thanks", [this] { g_Player.HitPoints = 99; Buy(45, 10); }, 79, 2, 1},
      {"goodbye", [] { Press(kButtonUp); }, 81, 2, 2},
      {"sold out", [this] { Buy(49, 10, 2); }, 82, 1, 0},
  };
  for (const PoseCase& c : kPoses) {
    SCOPED_TRACE(c.name);
    g_ShopManager.Cursor = 0;
    g_ShopManager.Poses[0] = g_ShopManager.Poses[1] = 2;
    c.show();
    EXPECT_EQ(g_ShopManager.Message, c.line);
    EXPECT_EQ(g_ShopManager.Poses[0], c.pose0);
    EXPECT_EQ(g_ShopManager.Poses[1], c.pose1);
  }
}

TEST_F(Shop, PhasesAndMilestones) {
  // Row 0 holds item 47, so the menu's first message after opening is 47.
  Row(0, 47, 10);
  Frames(59);
  EXPECT_EQ(g_ShopManager.Update, &cShopManager::UpdateOpen);
  EXPECT_EQ(g_ShopManager.Message, 76);
  Frames(1);
  EXPECT_EQ(g_ShopManager.Update, &cShopManager::UpdateMenu);
  EXPECT_EQ(g_ShopManager.Draw, &cShopManager::DrawMenuCursor);
  EXPECT_EQ(g_ShopManager.Message, 47);
  // FrameCounter starts again from 0 when the menu phase begins.
  EXPECT_EQ(g_ShopManager.FrameCounter, 0);
  // Decide buys item 47 for 10 gems; cancel then starts the leave phase with the cancel sound.
  Press(kButtonDecide);
  Press(kButtonCancel);
  EXPECT_EQ(sounds_.Played(), "cancel");
  EXPECT_EQ(g_ShopManager.Update, &cShopManager::UpdateLeave);
  EXPECT_EQ(g_ShopManager.Draw, &cShopManager::DrawLeave);
  // The leave phase lasts 25 frames. After 24 the scene is still in the shop; on the 25th it
  // returns to the map and sets milestone flag 2.
  Frames(24);
  EXPECT_EQ(g_StageSelect.SubState, stage_select_sub_state::kShop);
  EXPECT_EQ(g_GlobalSaveData.MilestoneFlags[2], 0);
  Frames(1);
  EXPECT_EQ(g_StageSelect.SubState, stage_select_sub_state::kMap);
  EXPECT_EQ(g_GlobalSaveData.MilestoneFlags[2], 1);
  EXPECT_EQ(g_GlobalSaveData.MilestoneFlags[29], 0);

  // The big spender's flag at 10,000 gems spent; the puzzle stage gets its edit state back.
  g_Scene = kScenePuzzleStage;
  // When the shop is left during the puzzle stage's wipe-out, the stage gets kStageEdit back
  // (checked at the end).
  g_StagePlaySubState = kStageWipeOut;
  g_SaveData.WorkingGems = 20000;
  // The earlier 10 plus 9989 make 9,999 spent, one short of the flag. The Buy(47, 1) below reaches
  // 10,000 and sets flag 29.
  Buy(47, 9989);
  // Decide on the exit row leaves the shop just as cancel does, over the same 25 frames.
  g_ShopManager.Cursor = kShopExitRow;
  Press(kButtonDecide);
  Frames(25);
  EXPECT_EQ(g_GlobalSaveData.MilestoneFlags[29], 0);  // 9,999 spent
  Buy(47, 1);
  Press(kButtonCancel);
  Frames(25);
  EXPECT_EQ(g_GlobalSaveData.MilestoneFlags[29], 1);
  EXPECT_EQ(g_StagePlaySubState, kStageEdit);
}

TEST_F(Shop, TheCheckpointIsMarkedOnLeaving) {
  // On leaving, the bought checkpoint shows effects 46 and 123 at the player's position (300,
  // 200), and CheckpointBought is cleared.
  g_Player.PositionX = 300;
  g_Player.PositionY = 200;
  Buy(46, 10);
  Press(kButtonCancel);
  Frames(25);
  EXPECT_TRUE(HasEffect(46, 300, 200));
  EXPECT_TRUE(HasEffect(123, 300, 200));
  EXPECT_EQ(g_ShopManager.CheckpointBought, 0);  // the next visit sells it again
}

TEST_F(Shop, TheCursor) {
  struct Case { const char* name; int lastRow, from; uint32_t button; int to, message; };
  // Rows 0 to LastRow come before the exit row. Down from the exit row wraps to 0, up from 0 goes
  // to the exit row, and up from the exit row lands on LastRow. The message is the id under the
  // cursor, or 81 on the exit row; for example, LastRow 2 and up from the exit row gives row 2 and
  // id 43.
  const Case kCases[] = {
      {"exit row, down", 4, kShopExitRow, kButtonDown, 0, 41},
      {"exit row, up", 4, kShopExitRow, kButtonUp, 4, 45},
      {"row 0, up", 4, 0, kButtonUp, kShopExitRow, 81},
      {"last row, down", 4, 4, kButtonDown, kShopExitRow, 81},
      {"row 1, down", 4, 1, kButtonDown, 2, 43},
      {"a shorter menu's last row, down", 2, 2, kButtonDown, kShopExitRow, 81},
      {"a shorter menu from the exit row, up", 2, kShopExitRow, kButtonUp, 2, 43},
  };
  const int ids[kShopRows] = {41, 42, 43, 44, 45};
  for (int row = 0; row < kShopRows; ++row) Row(row, ids[row], 10);
  g_ShopManager.Update = &cShopManager::UpdateMenu;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_ShopManager.LastRow = c.lastRow;
    g_ShopManager.Cursor = c.from;
    Press(c.button);
    EXPECT_EQ(g_ShopManager.Cursor, c.to);
    EXPECT_EQ(g_ShopManager.Message, c.message);
    EXPECT_EQ(sounds_.Played(), "cursor");
  }
}

TEST_F(Shop, TheMenuDrawsRowsPricesGemsAndTheCursor) {
  ResetImageSetState();
  // The image-set table is made 138 sets long so the shop's set indexes exist. Each set gets one
  // fake handle that is read but never drawn.
  g_ImageSetCount = 138;
  InitImageSets();
  for (int set : {kShopPanelSet, kShopKeeperSet, kShopWindowSet})
    g_ImageSets[size_t(set)].Handles = {910000 + set};  // read, never drawn
  testsupport::RecordedText text;
  Row(0, 43, 120);
  Row(1, 49, 300);
  Row(2, 75, 0);  // every price group 0: no price
  // Id 0 draws neither a name nor a price: nothing is expected at row 3's y of 264.
  Row(3, 0, 0);
  Row(4, 64, 0);
  g_ShopManager.Rows[3 * kShopRows + 4] = 1;  // a later price group makes the price show, as 0
  // Item 49 is marked bought, so its row draws a text in place of its price.
  g_SaveData.ShopPurchases[0][49] = 1;
  // The drawn gem count comes from Gems[0], not from WorkingGems.
  g_SaveData.Gems[0] = 4321;

  // At frame 49 of the open phase nothing is drawn yet; 11 more frames reach frame 60 and the
  // menu.
  Frames(49);
  DrawShop();
  EXPECT_TRUE(text.Drawn().empty());  // the rows show from frame 50 of the open phase
  Frames(11);
  g_DrawQueue.clear();
  DrawShop();
  // Rows are 47 pixels apart from y 123, so rows 0 to 4 sit at 123, 170, 217, 264 and 311. Names
  // are at x 460 and prices at x 750, then come the gem count and the exit label.
  const std::vector<DrawnText> expected = {
      {u"美味しいおいしい芋ようかんです♪\n戦いに備えてくださいな！", 320, 850},
      {u"いもようかん", 460, 123}, {u"120", 750, 123},
      {u"炎の精霊の加護", 460, 170}, {u"うりきれ", 750, 170},
      {u"ヨクミエール", 460, 217},
      {u"時の精霊の加護", 460, 311}, {u"0", 750, 311},
      {u"4321", 352, 382}, {u"お店を出る", 776, 380},
  };
  EXPECT_EQ(text.Drawn(), expected);
  ASSERT_FALSE(g_DrawQueue.empty());
  // The cursor mark is the last command queued, taken from the window set. On a row it sits at
  // (374, 118 + 48 * row), so row 3 is at y 262; on the exit row it sits at (724, 377).
  const stDrawCommand& mark = g_DrawQueue.back();
  EXPECT_EQ(mark.ImageSet, &g_ImageSets[kShopWindowSet]);
  EXPECT_EQ(mark.Image.Destination.x, 374);
  EXPECT_EQ(mark.Image.Destination.y, 118);
  g_ShopManager.Cursor = 3;
  DrawShop();
  EXPECT_EQ(g_DrawQueue.back().Image.Destination.y, 118 + 48 * 3);
  g_ShopManager.Cursor = kShopExitRow;
  DrawShop();
  EXPECT_EQ(g_DrawQueue.back().Image.Destination.x, 724);
  EXPECT_EQ(g_DrawQueue.back().Image.Destination.y, 377);
  g_DrawQueue.clear();
  ResetImageSetState();
}

TEST_F(Shop, TheShopsMusicAndBack) {
  // The test writes two silent Ogg files (4800 zero samples, mono, 48 kHz) into a temp folder and
  // switches the process's working folder there; the old one is restored at the end.
  const auto old = std::filesystem::current_path();
  testsupport::TempFolder folder;
  const float pcm[4800] = {};
  for (const char* name : {"BGM/shop.ogg", "BGM/stageselect.ogg"}) {
    std::filesystem::create_directories(folder.File("BGM"));
    ASSERT_TRUE(kit::EncodeOggVorbisFile(folder.File(name), pcm, 4800, 1, 48000, 0.1f, {}));
  }
  std::filesystem::current_path(folder.Path());  // music paths are relative to the game folder
  DxSetAsyncLoad(0);
  // Music 8 is playing first. On its first frame the shop switches to music 24 and keeps 8 in
  // SavedMusicId; 8 plays again once the 25-frame leave phase ends.
  PlayBgm(8);
  ASSERT_NE(g_BgmPlayer, nullptr);
  Frames(1);
  EXPECT_EQ(g_CurrentBgmId, 24);
  const int shopHandle = g_BgmPlayer->Handle();
  Frames(2);
  EXPECT_EQ(g_BgmPlayer->Handle(), shopHandle);  // opened once in the first frames
  EXPECT_EQ(g_ShopManager.SavedMusicId, 8);
  Frames(57);
  Press(kButtonCancel);
  Frames(25);
  EXPECT_EQ(g_CurrentBgmId, 8);

  // Opened over its own music: the music plays on and the music to give back stays.
  InitShopManager();
  // The shop is reopened while its own music 24 already plays and 8 is still saved: the handle
  // stays the same and the saved id is not overwritten.
  g_ShopManager.SavedMusicId = 8;
  PlayBgm(24);
  const int playing = g_BgmPlayer->Handle();
  Frames(3);
  EXPECT_EQ(g_BgmPlayer->Handle(), playing);
  EXPECT_EQ(g_ShopManager.SavedMusicId, 8);
  ResetBgm();
  std::filesystem::current_path(old);
}
