// Save records: the progress of three save slots (save.dat), the settings shared by all slots
// (globalsave.dat), the write-only stage-start counts (resultsave2.dat) and the achievements list
// (Achievement.bin), with checked access for every index that comes from data or another record.
#pragma once

#include <cstdint>
#include <set>
#include <string>

inline constexpr int kSaveSlots = 3;
inline constexpr int kSaveWorlds = 20;
inline constexpr int kSaveStages = 60;
// BestValues, CollectedFlags and g_StagePlayCounts keep only stages 0..9.
inline constexpr int kSaveShortStages = 10;
inline constexpr int kCollectedFlags = 3;
inline constexpr int kSelectMaps = 10;
inline constexpr int kSelectMapRows = 30;
inline constexpr int kSelectMapColumns = 100;
// Cells of InfoBlock and ShopPurchases per slot (cell or shop item id 0..99).
inline constexpr int kSlotCells = 100;
inline constexpr int kMultipliers = 6;
// The first object of save.dat, globalsave.dat and resultsave2.dat.
inline constexpr int kSaveVersionStamp = 20200831;
// A BestValues entry that holds no best value yet.
inline constexpr int kNoBestValue = 999999;
inline constexpr int kMaxGems = 99999;

// InfoBlock cells of a slot.
inline constexpr int kInfoYear = 0;
inline constexpr int kInfoMonth = 1;
inline constexpr int kInfoDay = 2;

struct stSaveData {
  int CurrentSlot = 0;
  int World[kSaveSlots] = {};  // 0 marks an empty slot
  int Stage[kSaveSlots] = {};
  int PlaySeconds[kSaveSlots] = {};
  int SelectMapNo[kSaveSlots] = {};
  int ClearedStageCount[kSaveSlots] = {};
  int FrameCounter = 0;
  int RunSeconds = 0;
  int RetryCount[kSaveSlots] = {};
  int Reserved17 = 0;
  int UnlockCounts[kSaveSlots][kSaveWorlds][kSaveStages] = {};
  int ClearCounts[kSaveSlots][kSaveWorlds][kSaveStages] = {};
  int SecondClearMarks[kSaveSlots][kSaveWorlds][kSaveStages] = {};
  int StartCounts[kSaveSlots][kSaveWorlds][kSaveStages] = {};
  int PlayerLevel[kSaveSlots] = {};
  float PlayerGrowth[kSaveSlots] = {};
  int PlayerExperience[kSaveSlots] = {};
  int PlayerNextExperience[kSaveSlots] = {};
  int ProgressMark[kSaveSlots] = {};
  int SelectMapCells[kSaveSlots][kSelectMaps][kSelectMapRows][kSelectMapColumns] = {};
  int Reserved11[kSaveSlots] = {};
  int CollectedFlags[kSaveSlots][kSaveWorlds][kSaveShortStages][kCollectedFlags] = {};
  int BestValues[kSaveSlots][kSaveWorlds][kSaveShortStages] = {};
  float PlayerX[kSaveSlots] = {};
  float PlayerY[kSaveSlots] = {};
  int InfoBlock[kSaveSlots][kSlotCells] = {};
  int ShopPurchases[kSaveSlots][kSlotCells] = {};
  int Lives[kSaveSlots] = {};
  int MaxHp[kSaveSlots] = {};
  int WorkingGems = 0;
  int Gems[kSaveSlots] = {};
  int GemsEarned[kSaveSlots] = {};
  int GemsSpent[kSaveSlots] = {};
  float Multipliers[kSaveSlots][kMultipliers] = {};

  // Fills the record from save.dat and hands the current slot's values to the game. A missing file resets
  // the current slot; an unreadable one is set aside as "save.dat.bad" and leaves the record as it was.
  void Load();
  // Takes the game's values back into the current slot, records the date and writes save.dat, then
  // globalsave.dat and resultsave2.dat.
  void Save();
  // The current slot to new-game values.
  void ResetSlot();
  // Copies slot from's progress onto slot to, then saves.
  void CopySlot(int from, int to);
  // Changes WorkingGems by a signed amount (gains also count in GemsEarned), capped at kMaxGems.
  void AddGems(int amount);
};

// What stGlobalSaveData::ScreenMode holds: the window size.
namespace screen_mode {
inline constexpr int k1920x1080 = 1;
inline constexpr int k1280x720 = 2;
inline constexpr int k960x540 = 3;
}  // namespace screen_mode

// Settings and totals shared by all slots.
struct stGlobalSaveData {
  int TotalPlaySeconds = 0;
  int SeVolume = 65;  // 0..100
  int BgmVolume = 65;
  int VoiceVolume = 80;
  int EnjoyMode = 0;
  int ScreenMode = 0;  // screen_mode
  int Reserved6 = 0;
  int ScreenWidth = 0;  // the window size in pixels, set by the start-up; not stored
  int ScreenHeight = 0;
  int Reserved9 = 0;
  int Reserved8 = 0;
  int StageStarts = 0;
  int Reserved10[30] = {};
  int Reserved11[30] = {};
  int MilestoneFlags[50] = {};
  int SlotBlock[10][100] = {};  // [0][0]: the last used save slot

  // Every stored value to its default; ScreenWidth and ScreenHeight stay.
  void SetDefaults();
};

extern stSaveData g_SaveData;
extern stGlobalSaveData g_GlobalSaveData;
// [world][stage] starts of each stage in this run, all slots; written to resultsave2.dat, never read.
extern int g_StagePlayCounts[kSaveWorlds][kSaveShortStages];
extern int g_StageResultReserved[kSaveWorlds][kSaveShortStages];
extern std::string g_ResultNote;
extern std::set<int> g_Achievements;
// Achievement.bin is written at shutdown only while this is non-zero; nothing in the game sets it.
extern uint8_t g_AchievementsDirty;

// Every slot to its program-start values.
void InitSaveDataDefaults();
// g_StagePlayCounts and g_StageResultReserved to zero, g_ResultNote empty.
void InitResultSaveData();
// Reads globalsave.dat over the defaults; true when the file was loaded, and slotCursor (the title's slot
// cursor) is then the last used slot, or 0 when the file names no slot. A missing file changes nothing; an
// unreadable one is set aside as "globalsave.dat.bad" and changes nothing.
bool LoadGlobalSaveData(int& slotCursor);
void SaveGlobalSaveData();
void SaveResultSaveData();
void SaveAchievements();
// Whether the last stSaveData::Save wrote save.dat.
bool LastSaveWritten();
// Whether the last stSaveData::Save tried to write save.dat into a save folder and failed; false before
// any save and while no save folder is set.
bool LastSaveFailed();
// The counters a stage start raises: StartCounts of the slot (the one under the title's slot cursor) and
// g_StagePlayCounts (stages 0..9 only; stages 10..59 pass it by silently); an index outside a table leaves
// that table alone, and one outside every table is logged.
void CountStageStart(int slot, int world, int stage);
// Every global of this file to its program-start value.
void ResetSaveState();

// Checked access. Each kind of index has its range; an index outside it gives null, and the first such
// index of each kind is logged.
enum class SaveIndex { Slot, World, Stage, ShortStage, CollectedFlag, SelectMap, Row, Column, Cell };
// True when index is inside the range of kind.
bool CheckSaveIndex(SaveIndex kind, int index);

inline int* SlotValue(int (&perSlot)[kSaveSlots], int slot) {
  return CheckSaveIndex(SaveIndex::Slot, slot) ? &perSlot[slot] : nullptr;
}
inline float* SlotValue(float (&perSlot)[kSaveSlots], int slot) {
  return CheckSaveIndex(SaveIndex::Slot, slot) ? &perSlot[slot] : nullptr;
}
// UnlockCounts, ClearCounts, SecondClearMarks and StartCounts: stage 0..59.
inline int* StageValue(int (&table)[kSaveSlots][kSaveWorlds][kSaveStages], int slot, int world, int stage) {
  if (!CheckSaveIndex(SaveIndex::Slot, slot) || !CheckSaveIndex(SaveIndex::World, world) ||
      !CheckSaveIndex(SaveIndex::Stage, stage))
    return nullptr;
  return &table[slot][world][stage];
}
// BestValues: stage 0..9.
inline int* StageValue(int (&table)[kSaveSlots][kSaveWorlds][kSaveShortStages], int slot, int world, int stage) {
  if (!CheckSaveIndex(SaveIndex::Slot, slot) || !CheckSaveIndex(SaveIndex::World, world) ||
      !CheckSaveIndex(SaveIndex::ShortStage, stage))
    return nullptr;
  return &table[slot][world][stage];
}
inline int* CollectedFlag(stSaveData& save, int slot, int world, int stage, int flag) {
  if (!CheckSaveIndex(SaveIndex::Slot, slot) || !CheckSaveIndex(SaveIndex::World, world) ||
      !CheckSaveIndex(SaveIndex::ShortStage, stage) || !CheckSaveIndex(SaveIndex::CollectedFlag, flag))
    return nullptr;
  return &save.CollectedFlags[slot][world][stage][flag];
}
inline int* SelectMapCell(stSaveData& save, int slot, int map, int row, int column) {
  if (!CheckSaveIndex(SaveIndex::Slot, slot) || !CheckSaveIndex(SaveIndex::SelectMap, map) ||
      !CheckSaveIndex(SaveIndex::Row, row) || !CheckSaveIndex(SaveIndex::Column, column))
    return nullptr;
  return &save.SelectMapCells[slot][map][row][column];
}
// InfoBlock and ShopPurchases: cell or shop item id 0..99.
inline int* SlotCell(int (&table)[kSaveSlots][kSlotCells], int slot, int cell) {
  if (!CheckSaveIndex(SaveIndex::Slot, slot) || !CheckSaveIndex(SaveIndex::Cell, cell)) return nullptr;
  return &table[slot][cell];
}
inline int* StagePlayCount(int world, int stage) {
  if (!CheckSaveIndex(SaveIndex::World, world) || !CheckSaveIndex(SaveIndex::ShortStage, stage)) return nullptr;
  return &g_StagePlayCounts[world][stage];
}
