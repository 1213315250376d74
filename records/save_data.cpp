// Save records: start values, the exchange of the current slot with the game, slot reset and copy, gems,
// loading and saving the four files, the stage-start counters and checked access.
#include "records/save_data.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <memory>
#include <vector>

#include "engine/game_folders.h"
#include "engine/scene_frame.h"
#include "kit/calendar.h"
#include "kit/dx_log.h"
#include "records/player.h"
#include "records/save_files.h"
#include "records/stage_select_state.h"

stSaveData g_SaveData;
stGlobalSaveData g_GlobalSaveData;
// Start values live in InitResultSaveData and ResetSaveState.
int g_StagePlayCounts[kSaveWorlds][kSaveShortStages];
int g_StageResultReserved[kSaveWorlds][kSaveShortStages];
std::string g_ResultNote;
std::set<int> g_Achievements;
uint8_t g_AchievementsDirty;

namespace {

struct IndexRange {
  const char* name;
  int count;
};
// In the order of SaveIndex.
constexpr std::array<IndexRange, 9> kIndexRanges = {{{"slot", kSaveSlots},
                                                     {"world", kSaveWorlds},
                                                     {"stage", kSaveStages},
                                                     {"stage (of a 10-stage table)", kSaveShortStages},
                                                     {"collected flag", kCollectedFlags},
                                                     {"select map", kSelectMaps},
                                                     {"select-map row", kSelectMapRows},
                                                     {"select-map column", kSelectMapColumns},
                                                     {"cell or item id", kSlotCells}}};
// What this file remembers between calls, reset with = {}.
struct SaveDataLog {
  std::array<bool, kIndexRanges.size()> indexLogged = {};  // each bad index range is logged once
  bool lastSaveWritten = false;
  bool lastSaveFailed = false;  // a save ran and its save.dat write failed
};
SaveDataLog saveLog;

template <class T, size_t N, size_t M>
void FillAll(T (&table)[N][M], T value) {
  std::fill_n(&table[0][0], N * M, value);
}

// Every entry of one slot's part of a slot-first table.
template <class Table, class Value>
void FillSlot(Table& table, int slot, Value value) {
  using Entry = std::remove_all_extents_t<Table>;
  std::fill_n(reinterpret_cast<Entry*>(&table[slot]), sizeof table[slot] / sizeof(Entry), Entry(value));
}

template <class Table>
void CopySlotPart(Table& table, int from, int to) {
  std::memcpy(&table[to], &table[from], sizeof table[from]);
}

// Every value of one slot that ResetSlot and the program start share.
void ClearSlotProgress(stSaveData& save, int s) {
  save.World[s] = save.Stage[s] = save.PlaySeconds[s] = save.RetryCount[s] = 0;
  save.ClearedStageCount[s] = save.SelectMapNo[s] = save.Gems[s] = save.Reserved11[s] = 0;
  save.PlayerLevel[s] = 1;
  save.PlayerGrowth[s] = 10.0f;
  save.PlayerExperience[s] = 0;
  save.PlayerNextExperience[s] = 10;
  FillSlot(save.Multipliers, s, 1.0f);
  FillSlot(save.InfoBlock, s, 0);
  FillSlot(save.UnlockCounts, s, 0);
  FillSlot(save.ClearCounts, s, 0);
  FillSlot(save.SecondClearMarks, s, 0);
  FillSlot(save.StartCounts, s, 0);
  FillSlot(save.CollectedFlags, s, 0);
  FillSlot(save.BestValues, s, kNoBestValue);
  FillSlot(save.ShopPurchases, s, 0);
  FillSlot(save.SelectMapCells, s, 0);
}

// A world that names a real stage world; world 0 is the select map, and a stored 0 marks an empty slot.
bool IsPlayableWorld(int world) { return world >= 1 && world < kSaveWorlds; }

}  // namespace

bool CheckSaveIndex(SaveIndex kind, int index) {
  const size_t k = static_cast<size_t>(kind);
  if (index >= 0 && index < kIndexRanges[k].count) return true;
  if (!saveLog.indexLogged[k]) {
    saveLog.indexLogged[k] = true;
    kit::LogAddUtf8("save data: " + std::string(kIndexRanges[k].name) + " index " + std::to_string(index) +
                 " is outside 0.." + std::to_string(kIndexRanges[k].count - 1) +
                 "; skipped (later ones of this kind are skipped silently)");
  }
  return false;
}

void InitSaveDataDefaults() {
  stSaveData& save = g_SaveData;
  save.CurrentSlot = 0;
  save.FrameCounter = save.RunSeconds = save.Reserved17 = save.WorkingGems = 0;
  for (int s = 0; s < kSaveSlots; ++s) {
    ClearSlotProgress(save, s);
    save.Lives[s] = 3;
    save.MaxHp[s] = 3;
    save.ProgressMark[s] = 1;
    save.GemsEarned[s] = save.GemsSpent[s] = 0;
    save.PlayerX[s] = save.PlayerY[s] = 0.0f;
  }
}

void stGlobalSaveData::SetDefaults() {
  const int width = ScreenWidth, height = ScreenHeight;
  *this = stGlobalSaveData{};
  ScreenWidth = width;
  ScreenHeight = height;
}

void InitResultSaveData() {
  FillAll(g_StagePlayCounts, 0);
  FillAll(g_StageResultReserved, 0);
  g_ResultNote.clear();
}

void stSaveData::ResetSlot() {
  if (!CheckSaveIndex(SaveIndex::Slot, CurrentSlot)) return;
  const int s = CurrentSlot;
  ClearSlotProgress(*this, s);
  Lives[s] = 3;
  MaxHp[s] = 10;  // the new-game maximum; the program-start value is 3
}

void stSaveData::CopySlot(int from, int to) {
  if (!CheckSaveIndex(SaveIndex::Slot, from) || !CheckSaveIndex(SaveIndex::Slot, to)) return;
  for (int* perSlot : {World, Stage, PlaySeconds, RetryCount, ClearedStageCount, Lives, MaxHp, SelectMapNo,
                       Reserved11, Gems})
    perSlot[to] = perSlot[from];
  CopySlotPart(InfoBlock, from, to);
  CopySlotPart(ShopPurchases, from, to);
  CopySlotPart(UnlockCounts, from, to);
  CopySlotPart(ClearCounts, from, to);
  CopySlotPart(SecondClearMarks, from, to);
  CopySlotPart(StartCounts, from, to);
  CopySlotPart(BestValues, from, to);
  CopySlotPart(CollectedFlags, from, to);
  CopySlotPart(SelectMapCells, from, to);
  Save();
}

void stSaveData::AddGems(int amount) {
  // In 64 bits: the sum of two ints may not fit one.
  int64_t gems = int64_t(WorkingGems) + amount;
  int* earned = SlotValue(GemsEarned, CurrentSlot);
  if (amount > 0 && earned) *earned = int(std::min<int64_t>(int64_t(*earned) + amount, INT32_MAX));
  if (gems >= kMaxGems) gems = kMaxGems;
  WorkingGems = int(std::max<int64_t>(gems, INT32_MIN));
}

namespace {

// The current slot's values into the game (after a load).
void HandSlotToGame(stSaveData& save) {
  if (!CheckSaveIndex(SaveIndex::Slot, save.CurrentSlot)) return;
  const int s = save.CurrentSlot;
  g_CurrentWorld = save.World[s];
  g_CurrentStage = save.Stage[s];
  g_StageSelect.ClearedCount = save.ClearedStageCount[s];
  g_StageSelect.SelectMapNo = save.SelectMapNo[s];
  g_Player.PositionX = save.PlayerX[s];
  g_Player.PositionY = save.PlayerY[s];
  g_Player.Level = save.PlayerLevel[s];
  g_Player.Power = save.PlayerGrowth[s];
  g_Player.Experience = static_cast<unsigned>(save.PlayerExperience[s]);
  g_Player.NextLevel = static_cast<unsigned>(save.PlayerNextExperience[s]);
  g_Player.MaxHitPoints = save.MaxHp[s];
  save.WorkingGems = save.Gems[s];
}

// The game's values back into the current slot (before a save).
void TakeSlotFromGame(stSaveData& save) {
  if (!CheckSaveIndex(SaveIndex::Slot, save.CurrentSlot)) return;
  const int s = save.CurrentSlot;
  // World 0 marks an empty slot, so a world outside 1..19 (the 0 a load sets before it reads, or a
  // hovered select-map marker) would let the next start wipe the slot: the stored position stays.
  if (g_Scene != kSceneTitle && IsPlayableWorld(g_CurrentWorld)) {
    save.World[s] = g_CurrentWorld;
    save.Stage[s] = g_CurrentStage;
  }
  save.ClearedStageCount[s] = g_StageSelect.ClearedCount;
  save.SelectMapNo[s] = g_StageSelect.SelectMapNo;
  save.PlayerX[s] = g_Player.PositionX;
  save.PlayerY[s] = g_Player.PositionY;
  save.PlayerLevel[s] = g_Player.Level;
  save.PlayerGrowth[s] = g_Player.Power;
  save.PlayerExperience[s] = static_cast<int>(g_Player.Experience);
  save.PlayerNextExperience[s] = static_cast<int>(g_Player.NextLevel);
  save.MaxHp[s] = g_Player.MaxHitPoints;
  save.Gems[s] = save.WorkingGems;
}

}  // namespace

void stSaveData::Load() {
  g_CurrentWorld = g_CurrentStage = 0;
  std::vector<uint8_t> bytes;
  SaveFileError error;
  const SaveFileRead read = ReadSaveFolderFile("save.dat", bytes, error);
  if (read == SaveFileRead::Missing) {
    ResetSlot();
    return;
  }
  if (read == SaveFileRead::Inaccessible) return;  // logged; the records in memory stay as they are
  // Decoded into a copy, so a file that fails half-way changes nothing.
  auto scratch = std::make_unique<stSaveData>(*this);
  if (read == SaveFileRead::Unreadable || !DecodeSaveFile(bytes.data(), bytes.size(), *scratch, error)) {
    SetAsideUnreadableFile("save.dat", error);
    return;
  }
  *this = *scratch;
  if (const int* world = SlotValue(World, CurrentSlot); world && *world == 0) ResetSlot();
  HandSlotToGame(*this);
}

void stSaveData::Save() {
  const kit::CalendarDate today = kit::LocalDate();
  TakeSlotFromGame(*this);
  if (CheckSaveIndex(SaveIndex::Slot, CurrentSlot)) {
    InfoBlock[CurrentSlot][kInfoYear] = today.year;
    InfoBlock[CurrentSlot][kInfoMonth] = today.month;
    InfoBlock[CurrentSlot][kInfoDay] = today.day;
  }
  saveLog.lastSaveWritten = WriteSaveFolderFile("save.dat", EncodeSaveFile(*this));
  saveLog.lastSaveFailed = !saveLog.lastSaveWritten && !g_SaveFolder.empty();
  SaveGlobalSaveData();
  SaveResultSaveData();
}

bool LastSaveWritten() { return saveLog.lastSaveWritten; }
bool LastSaveFailed() { return saveLog.lastSaveFailed; }

bool LoadGlobalSaveData(int& slotCursor) {
  std::vector<uint8_t> bytes;
  SaveFileError error;
  const SaveFileRead read = ReadSaveFolderFile("globalsave.dat", bytes, error);
  if (read == SaveFileRead::Missing || read == SaveFileRead::Inaccessible) return false;
  auto loaded = std::make_unique<stGlobalSaveData>(g_GlobalSaveData);
  loaded->SetDefaults();
  if (read == SaveFileRead::Unreadable || !DecodeGlobalSaveFile(bytes.data(), bytes.size(), *loaded, error)) {
    SetAsideUnreadableFile("globalsave.dat", error);
    return false;
  }
  g_GlobalSaveData = *loaded;
  const int lastSlot = g_GlobalSaveData.SlotBlock[0][0];
  // The slot cursor is the slot index of every stage start, so it must name one of the three slots.
  if (lastSlot < 0 || lastSlot >= kSaveSlots) {
    kit::LogAddUtf8("globalsave.dat: last used slot " + std::to_string(lastSlot) + " is no slot; slot 0 is used");
    slotCursor = 0;
  } else {
    slotCursor = lastSlot;
  }
  return true;
}

void SaveGlobalSaveData() {
  g_GlobalSaveData.SlotBlock[0][0] = g_SaveData.CurrentSlot;
  WriteSaveFolderFile("globalsave.dat", EncodeGlobalSaveFile(g_GlobalSaveData));
}

void SaveResultSaveData() {
  WriteSaveFolderFile("resultsave2.dat", EncodeResultSaveFile(g_StagePlayCounts, g_StageResultReserved, g_ResultNote));
}

void SaveAchievements() {
  if (!g_AchievementsDirty) return;
  WriteSaveFolderFile("Achievement.bin", EncodeAchievements(g_Achievements));
}

void CountStageStart(int slot, int world, int stage) {
  if (int* starts = StageValue(g_SaveData.StartCounts, slot, world, stage)) ++*starts;
  // resultsave2.dat counts the first 10 stages of a world only: a later stage of the 60 is not counted
  // there by design, so it is no bad index to log.
  if (stage >= kSaveShortStages && stage < kSaveStages) return;
  if (int* plays = StagePlayCount(world, stage)) ++*plays;
}

void ResetSaveState() {
  InitSaveDataDefaults();
  g_GlobalSaveData = stGlobalSaveData{};
  InitResultSaveData();
  g_Achievements.clear();
  g_AchievementsDirty = 0;
  saveLog = {};
  ResetSaveFolderFiles();
}
