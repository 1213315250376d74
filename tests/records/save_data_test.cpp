// The save records through their files in a temporary save folder: program-start values, loading and
// handing the slot to the game, unreadable files kept aside, saving with the date and the position rule,
// gems, stage-start counters, the settings file and write failures.
#include "records/save_data.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/game_folders.h"
#include "engine/scene_frame.h"
#include "gameflow/game_state.h"
#include "gameflow/key_map.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "kit/dx_log.h"
#include "kit/testing/calendar.h"
#include "kit/testing/file_write.h"
#include "records/player.h"
#include "records/save_files.h"
#include "stageworld/stage_loader.h"
#include "support/game_state.h"
#include "support/msgpack_bytes.h"
#include "support/temp_folder.h"

namespace {

using fixtures::MsgpackBytes;
using fixtures::MsgpackReader;
using fixtures::MsgpackValue;
using kit::testing::WriteStep;

// Each test starts from reset game state with g_SaveFolder pointing at save/ inside a temporary
// folder, the log written into that folder, the local date fixed at 2021-01-03 and stage select as
// the scene.
class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetGameState();
    InitGameState();
    g_SaveFolder = folder_.WidePath() + u"/save/";
    // Writing a placeholder makes the save folder exist before any load or save runs.
    folder_.Write("save/.keep", "");
    DxSetLogFolder(folder_.WidePath().c_str());
    // A fixed date lets the save tests check the year, month and day stored with a slot.
    kit::testing::SetLocalDate(2021, 1, 3);
    // Stage select is the scene in which a save stores the current world and stage.
    g_Scene = kSceneStageSelect;
  }
  // The fixed date, any injected write failure and the game state are undone so they do not reach
  // later tests.
  void TearDown() override {
    DxSetLogFolder(nullptr);
    kit::testing::UseRealLocalDate();
    kit::testing::ClearFileWriteFailure();
    testsupport::ResetGameState();
    InitGameState();
  }

  std::string Log() const { return folder_.Read("Log.txt"); }
  std::string Saved(const std::string& name) const { return folder_.Read("save/" + name); }
  bool Exists(const std::string& name) const { return folder_.Exists("save/" + name); }
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) const { folder_.WriteBytes("save/" + name, bytes); }
  // Parses the file as a run of MessagePack objects; a save file holds two, the version stamp and
  // then the record.
  std::vector<MsgpackValue> ReadBack(const std::string& name) const {
    const std::string text = Saved(name);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    return MsgpackReader(bytes).ReadAll();
  }

  testsupport::TempFolder folder_;
  int slotCursor_ = 0;  // the title's slot cursor a global settings load sets
};

// A save.dat holding a played slot 0: world 2 stage 5, 300 gems, a cleared stage and player values.
std::vector<uint8_t> PlayedSaveFile() {
  // A copy of the current defaults, so only the fields set below differ from a fresh record.
  auto record = std::make_unique<stSaveData>(g_SaveData);
  record->World[0] = 2;
  record->Stage[0] = 5;
  record->Gems[0] = 300;
  record->GemsEarned[0] = 400;
  record->ClearCounts[0][1][4] = 1;
  record->ShopPurchases[0][41] = 1;
  return EncodeSaveFile(*record);
}

}  // namespace

TEST_F(SaveFolderTest, ProgramStartValuesAndAFirstLoad) {
  g_GlobalSaveData.SeVolume = 3;
  g_CurrentWorld = 7;
  g_SaveData.ShopPurchases[1][75] = 1;
  g_TitleState.SubState = title_sub_state::kStory;
  // With the bounds reset, InitGameState falls back to the visible area, 1920 by 1080.
  ResetStageBounds();
  // InitGameState puts back every value changed above: volume, world, purchases and the title's
  // sub-state.
  InitGameState();
  EXPECT_EQ(g_StageBoundX, 1920);  // the visible area, before any stage has loaded
  EXPECT_EQ(g_StageBoundY, 1080);
  EXPECT_EQ(g_GlobalSaveData.SeVolume, 65);
  EXPECT_EQ(g_GlobalSaveData.BgmVolume, 65);
  EXPECT_EQ(g_GlobalSaveData.VoiceVolume, 80);
  EXPECT_EQ(g_CurrentWorld, 1);
  EXPECT_EQ(g_CurrentStage, 1);
  EXPECT_EQ(g_TitleState.SubState, title_sub_state::kMenu);
  EXPECT_EQ(g_StageSelect.CloudAlpha[3], 255);
  EXPECT_EQ(g_Player.MaxHitPoints, 10);
  EXPECT_EQ(g_Player.NextLevel, 10u);
  EXPECT_EQ(g_SaveData.MaxHp[2], 3);
  EXPECT_EQ(g_SaveData.BestValues[2][19][9], kNoBestValue);
  EXPECT_EQ(g_SaveData.Multipliers[1][5], 1.0f);

  g_SaveData.Load();  // no save.dat: the current slot becomes a new game
  for (int slot = 0; slot < kSaveSlots; ++slot)
    for (int item = 0; item < kSlotCells; ++item) EXPECT_EQ(g_SaveData.ShopPurchases[slot][item], 0);
  // Only the current slot, 0, becomes a new game with 10 hit points; slot 1 keeps the
  // program-start 3.
  EXPECT_EQ(g_SaveData.MaxHp[0], 10);
  EXPECT_EQ(g_SaveData.MaxHp[1], 3);
  EXPECT_EQ(g_CurrentWorld, 0);
  EXPECT_EQ(g_CurrentStage, 0);
  // No globalsave.dat either: the load reports false and the settings keep their program-start
  // values.
  EXPECT_FALSE(LoadGlobalSaveData(slotCursor_));
  EXPECT_EQ(g_GlobalSaveData.VoiceVolume, 80);
}

TEST_F(SaveFolderTest, LoadHandsTheCurrentSlotToTheGame) {
  Put("save.dat", PlayedSaveFile());
  g_SaveData.Load();
  EXPECT_EQ(g_CurrentWorld, 2);
  EXPECT_EQ(g_CurrentStage, 5);
  EXPECT_EQ(g_SaveData.WorkingGems, 300);
  EXPECT_EQ(g_SaveData.ClearCounts[0][1][4], 1);
  EXPECT_EQ(g_SaveData.ShopPurchases[0][41], 1);
  EXPECT_EQ(g_Player.Level, 1);  // the slot's start values reach the player record
  EXPECT_EQ(g_Player.MaxHitPoints, 3);
}

TEST_F(SaveFolderTest, AnEmptyCurrentSlotInTheFileIsResetToANewGame) {
  auto record = std::make_unique<stSaveData>(g_SaveData);
  // World 0 in the file marks slot 0 as empty, so its progress is cleared on load even though the
  // file holds it.
  record->World[0] = 0;
  record->Gems[0] = 50;
  record->GemsEarned[0] = 60;
  record->ClearCounts[0][1][1] = 3;
  record->CollectedFlags[0][1][1][2] = 1;
  record->BestValues[0][1][1] = 12;
  Put("save.dat", EncodeSaveFile(*record));
  g_SaveData.Load();
  EXPECT_EQ(g_SaveData.Gems[0], 0);
  EXPECT_EQ(g_SaveData.WorkingGems, 0);
  EXPECT_EQ(g_SaveData.ClearCounts[0][1][1], 0);
  EXPECT_EQ(g_SaveData.CollectedFlags[0][1][1][2], 0);
  EXPECT_EQ(g_SaveData.BestValues[0][1][1], kNoBestValue);
  EXPECT_EQ(g_SaveData.MaxHp[0], 10);
  EXPECT_EQ(g_SaveData.GemsEarned[0], 60);  // a reset keeps the lifetime totals
}

TEST_F(SaveFolderTest, UnreadableSaveFilesAreKeptAsideAndChangeNothing) {
  const std::vector<uint8_t> good = PlayedSaveFile();
  const auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
  const auto stamped = [](std::initializer_list<uint8_t> record) {
    return MsgpackBytes().Int32(kSaveVersionStamp).Raw(record).bytes;
  };
  struct Case { const char* name; std::vector<uint8_t> file; size_t offset; };
  // Each case gives a file and the byte offset its log line must name. A valid stamp takes 5
  // bytes, a MessagePack int32, so damage right after it is reported at byte 5 and damage inside
  // the record at 6 or 7; the oversized file is reported at byte 0.
  const Case kCases[] = {
      {"another version stamp", MsgpackBytes().Int32(20190101).ArrayHeader(0).bytes, 0},
      {"first object negative", MsgpackBytes().Int32(-1).bytes, 0},
      {"first object a string", MsgpackBytes().String("save").bytes, 0},
      {"cut after the stamp", cut(5), 5},
      {"cut inside element 3", cut(22), 21},
      {"cut one byte short", cut(good.size() - 1), good.size() - 1},
      {"second object a map", stamped({0x81, 0x00, 0x00}), 5},
      {"an element a float", stamped({0x91, 0xca, 0, 0, 0, 0}), 6},
      {"an array one longer than its member", stamped({0x91, 0x94, 1, 1, 1, 1}), 6},
      {"the integer 2^31", stamped({0x91, 0x91, 0xce, 0x80, 0, 0, 0}), 7},
      {"larger than 4 MiB", std::vector<uint8_t>(size_t(kMaxSaveFileBytes) + 1, 0), 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Nonzero values are set before each load so the byte comparison shows that a failed load left
    // the record exactly as it was.
    g_SaveData.World[0] = 3;
    g_SaveData.Gems[1] = 9;
    auto before = std::make_unique<stSaveData>(g_SaveData);
    Put("save.dat", c.file);
    g_SaveData.Load();
    EXPECT_EQ(std::memcmp(before.get(), &g_SaveData, sizeof(stSaveData)), 0);
    // The position is still set to 0, 0 although the record is kept.
    EXPECT_EQ(g_CurrentWorld, 0);
    EXPECT_EQ(g_CurrentStage, 0);
    EXPECT_FALSE(Exists("save.dat"));
    // The bad file is renamed, not rewritten: save.dat.bad holds its bytes unchanged.
    EXPECT_EQ(Saved("save.dat.bad"), std::string(c.file.begin(), c.file.end()));
    const std::string logged = "save.dat: unreadable at byte " + std::to_string(c.offset) + " (";
    EXPECT_NE(Log().find(logged), std::string::npos) << Log();
    EXPECT_NE(Log().find("; kept as save.dat.bad"), std::string::npos) << Log();
    // Removing the kept file lets the next case take the plain .bad name again.
    std::filesystem::remove(folder_.File("save/save.dat.bad"));
  }

  // A second bad file takes the next free name, and the next save writes a fresh save.dat beside both.
  Put("save.dat", kCases[0].file);
  g_SaveData.Load();
  Put("save.dat", kCases[1].file);
  g_SaveData.Load();
  EXPECT_TRUE(Exists("save.dat.bad"));
  EXPECT_EQ(Saved("save.dat.1.bad"), std::string(kCases[1].file.begin(), kCases[1].file.end()));
  g_SaveData.Save();
  EXPECT_TRUE(LastSaveWritten());
  EXPECT_EQ(Saved("save.dat.bad"), std::string(kCases[0].file.begin(), kCases[0].file.end()));
  EXPECT_EQ(ReadBack("save.dat")[0].integer, kSaveVersionStamp);
}

// A save file that is there but cannot be opened used to read as missing: the slot became a new game and
// the next save replaced the player's file. Now it is logged once with the reason, the defaults are used,
// and no write of the run (saves, the shutdown's settings save, the key map) replaces it.
TEST_F(SaveFolderTest, FilesThatCannotBeOpenedAreNeverWrittenOver) {
  namespace fs = std::filesystem;
  // Three ways a save path can exist yet not open as a regular file, each with the reason the log
  // must give and the file type that must still be there afterwards.
  struct Kind { const char* name; void (*make)(const std::string& path); const char* reason; fs::file_type type; };
  const Kind kKinds[] = {
      {"a symlink loop", [](const std::string& p) { ASSERT_EQ(symlink(p.c_str(), p.c_str()), 0); },
       "Too many levels of symbolic links", fs::file_type::symlink},
      {"a folder", [](const std::string& p) { ASSERT_TRUE(fs::create_directory(p)); },
       "a folder, not a regular file", fs::file_type::directory},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       "a FIFO, not a regular file", fs::file_type::fifo},
  };
  for (const Kind& kind : kKinds) {
    for (const char* name : {"save.dat", "globalsave.dat", "KeyMap.ini"}) {
      SCOPED_TRACE(std::string(kind.name) + " as " + name);
      ResetSaveState();
      InitGameState();
      // Only the file under test exists in each case; the other two are removed first.
      for (const char* other : {"save.dat", "globalsave.dat", "KeyMap.ini"}) fs::remove(folder_.File("save/") + other);
      const size_t logBefore = Log().size();
      kind.make(folder_.File("save/") + name);
      // Slot 1 starts at 3 hit points, so a load that wrongly made it a new game would show 10.
      g_SaveData.CurrentSlot = 1;
      g_SaveData.Load();
      EXPECT_EQ(g_SaveData.MaxHp[1], std::string(name) == "save.dat" ? 3 : 10) << "no new game over a kept file";
      g_GlobalSaveData.SeVolume = 12;
      EXPECT_FALSE(LoadGlobalSaveData(slotCursor_));
      EXPECT_EQ(g_GlobalSaveData.SeVolume, 12);
      LoadKeyMap();
      // The key map stays at its default binding in every case.
      EXPECT_EQ(g_KeyBindings[0][0], 0xC8);
      g_Scene = kSceneStageSelect;
      g_CurrentWorld = 4;
      // All three writes are tried; only the one aimed at the blocked path must be skipped.
      g_SaveData.Save();
      SaveGlobalSaveData();
      SaveKeyMap();
      g_SaveData.Load();  // as the title does before stage select: said once only

      // symlink_status looks at the path itself, so the symlink loop is checked as a link and not
      // followed.
      EXPECT_EQ(fs::symlink_status(folder_.File("save/") + name).type(), kind.type);
      EXPECT_FALSE(Exists(std::string(name) + ".tmp"));
      EXPECT_FALSE(Exists(std::string(name) + ".bad"));
      // LastSaveWritten follows save.dat alone, so it is false just when save.dat is the blocked
      // file.
      EXPECT_EQ(LastSaveWritten(), std::string(name) != "save.dat");
      for (const char* other : {"save.dat", "globalsave.dat", "KeyMap.ini"}) {
        if (std::string(other) == name) continue;
        EXPECT_TRUE(fs::is_regular_file(folder_.File("save/") + other)) << other;
      }
      const std::string log = Log().substr(logBefore);
      const std::string line = std::string(name) + ": cannot be read (" + kind.reason +
                               "); the defaults are used, and the file is left as it is: nothing is written over it";
      const size_t at = log.find(line);
      EXPECT_NE(at, std::string::npos) << log;
      // Searching again from just after the found line for the file name must find nothing: two
      // loads, one log line.
      EXPECT_EQ(log.find(std::string(name) + ": ", at + 1), std::string::npos) << "one line only:\n" << log;
      // Removing the blocked path leaves the folder clean for the next kind and file.
      fs::remove(folder_.File("save/") + name);
    }
  }

  // Once the file is readable again, what is loaded came from it, and saves write it again.
  Put("save.dat", PlayedSaveFile());
  g_SaveData.CurrentSlot = 0;
  g_SaveData.Load();
  EXPECT_EQ(g_CurrentWorld, 2);
  g_SaveData.Save();
  EXPECT_TRUE(LastSaveWritten());
}

TEST_F(SaveFolderTest, SaveTakesTheSlotBackWithTheDate) {
  // Stage select stores the position; the title keeps what was stored; worlds 0 and 20 leave the
  // stored 2, 5; world 19 with stage 59 is stored as it is.
  struct Case { const char* name; int scene; int world; int stage; int storedWorld; int storedStage; };
  const Case kCases[] = {
      {"stage select stores the position", kSceneStageSelect, 4, 7, 4, 7},
      {"the title keeps the stored position", kSceneTitle, 4, 7, 2, 5},
      {"world 0 never empties the slot", kScenePuzzleStage, 0, 0, 2, 5},
      {"world 20 is no world", kScenePuzzleStage, 20, 1, 2, 5},
      {"world 19 is the last", kScenePuzzleStage, 19, 59, 19, 59},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_SaveData.World[0] = 2;
    g_SaveData.Stage[0] = 5;
    g_SaveData.WorkingGems = 77;
    g_Player.Level = 4;
    g_Scene = c.scene;
    g_CurrentWorld = c.world;
    g_CurrentStage = c.stage;
    g_SaveData.Save();
    EXPECT_EQ(g_SaveData.World[0], c.storedWorld);
    EXPECT_EQ(g_SaveData.Stage[0], c.storedStage);
    // In the record, element 0 holds each slot's world, element 12 its gems and element 10 each
    // slot's year, month and day; the next index picks the slot.
    const std::vector<MsgpackValue> file = ReadBack("save.dat");
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[1][0][0].integer, c.storedWorld);
    EXPECT_EQ(file[1][12][0].integer, 77);  // the working gems go into the slot whatever the scene
    EXPECT_EQ(g_SaveData.PlayerLevel[0], 4);
    EXPECT_EQ(file[1][10][0][0].integer, 2021);
    EXPECT_EQ(file[1][10][0][1].integer, 1);
    EXPECT_EQ(file[1][10][0][2].integer, 3);
  }
  // Saving slot 2 records it as the last used slot in globalsave.dat, stores the date under slot 2
  // and also writes resultsave2.dat as a stamp and a record.
  g_SaveData.CurrentSlot = 2;
  g_SaveData.Save();
  EXPECT_EQ(ReadBack("globalsave.dat")[1][7][0][0].integer, 2);
  EXPECT_EQ(ReadBack("save.dat")[1][10][2][0].integer, 2021);
  EXPECT_EQ(ReadBack("resultsave2.dat").size(), 2u);
}

TEST_F(SaveFolderTest, CopySlotCopiesProgressButNotThePlayerAndSaves) {
  g_SaveData.World[0] = 6;
  g_SaveData.StartCounts[0][6][59] = 2;
  g_SaveData.SelectMapCells[0][9][29][99] = 1;
  g_SaveData.PlayerLevel[0] = 9;
  g_SaveData.GemsEarned[0] = 40;
  // The copy brings world, start counts and map cells, but the player level restarts at 1 and the
  // earned total at 0, and save.dat is written at once.
  g_SaveData.CopySlot(0, 1);
  EXPECT_EQ(g_SaveData.World[1], 6);
  EXPECT_EQ(g_SaveData.StartCounts[1][6][59], 2);
  EXPECT_EQ(g_SaveData.SelectMapCells[1][9][29][99], 1);
  EXPECT_EQ(g_SaveData.PlayerLevel[1], 1);
  EXPECT_EQ(g_SaveData.GemsEarned[1], 0);
  EXPECT_EQ(ReadBack("save.dat")[1][0][1].integer, 6);
  g_SaveData.CopySlot(0, 3);  // no slot 3: nothing copied, nothing written out of bounds
  EXPECT_NE(Log().find("slot index 3 is outside 0..2"), std::string::npos);
}

TEST_F(SaveFolderTest, AddGems) {
  struct Case { int gems; int earned; int amount; int expectedGems; int expectedEarned; };
  // 99998 + 5 stops at 99999 while the earned total still grows by the full 5; a negative amount
  // is taken off, even below 0, and leaves the earned total alone.
  const Case kCases[] = {{99998, 0, 5, 99999, 5}, {500, 10, -300, 200, 10}, {0, 0, -10, -10, 0}, {10, 0, 0, 10, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.amount);
    g_SaveData.WorkingGems = c.gems;
    g_SaveData.GemsEarned[0] = c.earned;
    g_SaveData.AddGems(c.amount);
    EXPECT_EQ(g_SaveData.WorkingGems, c.expectedGems);
    EXPECT_EQ(g_SaveData.GemsEarned[0], c.expectedEarned);
  }
}

TEST_F(SaveFolderTest, StageStartsCountOnlyInsideTheirTables) {
  // A valid start counts in both tables: the slot's StartCounts and the slot-free
  // g_StagePlayCounts.
  CountStageStart(0, 1, 3);
  CountStageStart(0, 1, 3);
  EXPECT_EQ(g_StagePlayCounts[1][3], 2);
  EXPECT_EQ(g_SaveData.StartCounts[0][1][3], 2);

  // 200 ints span the whole play-count table, 20 worlds by 10 stages, so any write to it shows.
  auto playCounts = std::vector<int>(&g_StagePlayCounts[0][0], &g_StagePlayCounts[0][0] + 200);
  auto before = std::make_unique<stSaveData>(g_SaveData);
  CountStageStart(0, 1, 13);  // a stage the 60-stage table has but the 10-stage one has not
  EXPECT_EQ(g_SaveData.StartCounts[0][1][13], 1);
  EXPECT_EQ(std::vector<int>(&g_StagePlayCounts[0][0], &g_StagePlayCounts[0][0] + 200), playCounts);
  // Not a bad index: the play counts keep the first 10 stages of a world by design.
  EXPECT_EQ(Log().find("index 13"), std::string::npos) << Log();
  // Undoing the valid count makes the record equal the snapshot again, so the comparison below
  // judges only the bad indices.
  g_SaveData.StartCounts[0][1][13] = 0;
  // World 25 and world -1 are one kind of bad index and are logged once; slot 5 leaves the slot's
  // record alone, yet the play count, which belongs to no slot, still grows to 3.
  CountStageStart(0, 25, 3);
  CountStageStart(0, -1, 3);
  CountStageStart(5, 1, 3);
  EXPECT_EQ(std::memcmp(before.get(), &g_SaveData, sizeof(stSaveData)), 0);
  EXPECT_EQ(g_StagePlayCounts[1][3], 3);  // the play counts belong to no slot
  const std::string log = Log();
  EXPECT_NE(log.find("world index 25 is outside 0..19"), std::string::npos) << log;
  EXPECT_EQ(log.find("world index -1"), std::string::npos) << "logged once per kind";
  EXPECT_NE(log.find("slot index 5"), std::string::npos) << log;

  // The play counts are saved in resultsave2.dat, where world 1 stage 3 reads 3.
  g_SaveData.Save();
  EXPECT_EQ(ReadBack("resultsave2.dat")[1][0][1][3].integer, 3);

  for (int stage : {-1, 60}) {  // outside every table: both tables log it
    SCOPED_TRACE(stage);
    ResetSaveState();  // each kind of bad index is logged once
    const size_t logBefore = Log().size();
    CountStageStart(0, 1, stage);
    const std::string logged = Log().substr(logBefore);
    const std::string index = " index " + std::to_string(stage) + " is outside 0..";
    EXPECT_NE(logged.find("stage" + index + "59"), std::string::npos) << logged;
    EXPECT_NE(logged.find("stage (of a 10-stage table)" + index + "9"), std::string::npos) << logged;
    // ResetSaveState also zeroes the play counts, and the bad stage adds nothing to them.
    EXPECT_EQ(std::vector<int>(&g_StagePlayCounts[0][0], &g_StagePlayCounts[0][0] + 200), std::vector<int>(200));
  }
}

TEST_F(SaveFolderTest, GlobalSettingsLoad) {
  EXPECT_FALSE(LoadGlobalSaveData(slotCursor_));

  // A three-element array fills the three volumes; the load resets StageStarts to 0 but leaves
  // ScreenWidth as it was.
  Put("globalsave.dat", MsgpackBytes().Int32(kSaveVersionStamp).ArrayHeader(3).Int32(10).Int32(20).Int32(30).bytes);
  g_GlobalSaveData.StageStarts = 9;
  g_GlobalSaveData.ScreenWidth = 1280;
  EXPECT_TRUE(LoadGlobalSaveData(slotCursor_));
  EXPECT_EQ(g_GlobalSaveData.SeVolume, 10);
  EXPECT_EQ(g_GlobalSaveData.BgmVolume, 20);
  EXPECT_EQ(g_GlobalSaveData.VoiceVolume, 30);
  EXPECT_EQ(g_GlobalSaveData.StageStarts, 0);
  EXPECT_EQ(g_GlobalSaveData.ScreenWidth, 1280);

  struct Case { const char* name; int lastSlot; int cursor; };
  // The last used slot becomes the cursor only if it is 0..2; 7 and -1 set it to 0, and 7 is
  // logged.
  for (const Case& c : {Case{"slot 2", 2, 2}, Case{"slot 7 is no slot", 7, 0}, Case{"negative", -1, 0}}) {
    SCOPED_TRACE(c.name);
    stGlobalSaveData stored;
    stored.SlotBlock[0][0] = c.lastSlot;
    Put("globalsave.dat", EncodeGlobalSaveFile(stored));
    int cursor = 1;
    EXPECT_TRUE(LoadGlobalSaveData(cursor));
    EXPECT_EQ(cursor, c.cursor);
  }
  EXPECT_NE(Log().find("globalsave.dat: last used slot 7 is no slot"), std::string::npos);

  g_GlobalSaveData.SeVolume = 44;
  // A wrong stamp and a nil element both fail: the cursor and the settings stay, and each file is
  // kept aside, the second as globalsave.dat.1.bad.
  for (const std::vector<uint8_t>& bad : {MsgpackBytes().Int32(20200832).ArrayHeader(0).bytes,
                                          MsgpackBytes().Int32(kSaveVersionStamp).ArrayHeader(1).Raw({0xc0}).bytes}) {
    Put("globalsave.dat", bad);
    slotCursor_ = 2;
    EXPECT_FALSE(LoadGlobalSaveData(slotCursor_));
    EXPECT_EQ(slotCursor_, 2);
    EXPECT_EQ(g_GlobalSaveData.SeVolume, 44);
    EXPECT_FALSE(Exists("globalsave.dat"));
  }
  EXPECT_TRUE(Exists("globalsave.dat.bad"));
  EXPECT_TRUE(Exists("globalsave.dat.1.bad"));
}

TEST_F(SaveFolderTest, AFailedWriteKeepsTheOldFileAndTheOthersAreStillWritten) {
  // A first save makes the old file whose bytes each failed write must leave in place.
  g_SaveData.Save();
  for (WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
    SCOPED_TRACE(int(step));
    const std::string oldSave = Saved("save.dat");
    g_CurrentWorld = 9;
    g_GlobalSaveData.SeVolume = 10 + int(step);
    g_StagePlayCounts[0][0] = 20 + int(step);
    // The failure hits only save.dat's write; globalsave.dat and resultsave2.dat are still written
    // with this round's values.
    kit::testing::FailNextFileWrite(step);
    g_SaveData.Save();
    EXPECT_FALSE(LastSaveWritten());
    EXPECT_EQ(Saved("save.dat"), oldSave);
    // No temporary file is left behind, whichever step the write stopped at.
    EXPECT_FALSE(Exists("save.dat.tmp"));
    EXPECT_EQ(ReadBack("globalsave.dat")[1][0].integer, 10 + int(step));
    EXPECT_EQ(ReadBack("resultsave2.dat")[1][0][0][0].integer, 20 + int(step));
  }
  const std::string log = Log();
  EXPECT_NE(log.find("save.dat: not written (cannot create the temporary file"), std::string::npos) << log;
  EXPECT_NE(log.find("save.dat: not written (cannot rename"), std::string::npos) << log;

  const std::string oldGlobal = Saved("globalsave.dat");
  g_GlobalSaveData.SeVolume = 99;
  // A flush failure on the settings file alone also keeps its old bytes and is logged.
  kit::testing::FailNextFileWrite(WriteStep::Flush);
  SaveGlobalSaveData();
  EXPECT_EQ(Saved("globalsave.dat"), oldGlobal);
  EXPECT_NE(Log().find("globalsave.dat: not written (cannot flush"), std::string::npos);
}

TEST_F(SaveFolderTest, AchievementsAreWrittenOnlyWhenFlagged) {
  g_Achievements = {200, 3, 70000};
  // Without g_AchievementsDirty nothing is written.
  SaveAchievements();
  EXPECT_FALSE(Exists("Achievement.bin"));
  g_AchievementsDirty = 1;
  SaveAchievements();
  // The file holds a three-element array in the order 3, 200, 70000, not the order the values were
  // set in.
  const std::vector<uint8_t> expected = MsgpackBytes().ArrayHeader(3).Int32(3).Int32(200).Int32(70000).bytes;
  EXPECT_EQ(Saved("Achievement.bin"), std::string(expected.begin(), expected.end()));
}

TEST_F(SaveFolderTest, NoSaveFolderReadsAndWritesNothing) {
  // With no save folder, saves report nothing written, the settings load fails and no file
  // appears.
  g_SaveFolder.clear();
  g_SaveData.Save();
  EXPECT_FALSE(LastSaveWritten());
  EXPECT_FALSE(LoadGlobalSaveData(slotCursor_));
  EXPECT_FALSE(Exists("save.dat"));
}
