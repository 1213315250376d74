// The stage-select scene: the set-up (wipe, map, unlock pass, music), the frame (gem roll, resource wait,
// marker passes, the hand-over to the puzzle stage) and the switched-off sub-states' updates. The drawing
// lives in stage_select_draw.cpp.
#include "gameflow/stage_select.h"

#include <string>

#include "advtalk/ADVManager.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "engine/wipe.h"
#include "gameflow/cShopManager.h"
#include "gameflow/debug_panel.h"
#include "gameflow/key_map.h"
#include "kit/dx_log.h"
#include "records/bgm.h"
#include "records/save_data.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/checked_convert.h"
#include "stageworld/objects/StageSelect_Stage.h"
#include "stageworld/stage_loader.h"
#include "stageworld/stage_play_state.h"

Tarvo::Resource::AsyncLoadResourceList g_StageSelectLoadList;

namespace {

constexpr int kMusicId = 20;
constexpr int kStageSelectLayer = 1;
constexpr float kLayerFadeSeconds = 0.005f;
constexpr int kAutoStartFrame = 60;
constexpr int kMapReloadFrame = 60;
constexpr int kGemFastStep = 6;
constexpr int kGemFastAbove = 200;  // the roll goes down by kGemFastStep while more than this above

// Each range of stage numbers opens once this many stages of world 1 are cleared.
struct UnlockRange {
  int first, last, clearedNeeded;
};
constexpr UnlockRange kUnlockRanges[] = {{0, 10, 0}, {11, 20, 8}, {21, 30, 17}, {31, 40, 26}, {41, 50, 35}};
// Counters stop here: 1 makes a newly opened marker fade in, 2 shows it at once from the next visit.
constexpr int kUnlockCounterTop = 2;

bool StageUnlocked(int stage, int cleared) {
  for (const UnlockRange& range : kUnlockRanges)
    if (stage >= range.first && stage <= range.last && cleared >= range.clearedNeeded) return true;
  return false;
}

void PlaySe(SoundPlayer::CSoundPlayer* se) {
  if (se) se->Play();
}

int CountClearedStages() {
  int cleared = 0;
  for (int stage = 0; stage < kSaveStages; ++stage) {
    const int* count = StageValue(g_SaveData.ClearCounts, g_SaveData.CurrentSlot, 1, stage);
    if (count && *count >= 1) ++cleared;
  }
  return cleared;
}

// Every pattern that ends on white hands over to the white uncover; the others to the dark one.
void FinishWipe() {
  cWipeManager& wipe = cWipeManagerObj;
  const int p = wipe.Pattern;
  const bool white = p == 7 || p == 8 || p == 10 || p == 12 || p == 14 || p == 15 || p == 17;
  wipe.Frame = 0;
  wipe.OffsetX = wipe.OffsetY = 0.0f;
  wipe.Alpha = 255;
  wipe.Pattern = white ? NoneWhite : None;
}

void StartMusic() {
  // The layers go on when id 20 is still playing (from the title or an earlier visit).
  PlayBgm(kMusicId);
  if (g_BgmLayers.size() >= 2) SwitchBgmLayer(kLayerFadeSeconds, 0.0f, kStageSelectLayer);
  g_BgmPreferredLayer = kStageSelectLayer;
}

// A marker whose world or stage lies outside the save tables would index past them: it stays inactive.
bool MarkerInTables(int world, int stage) {
  return world >= 0 && world < kSaveWorlds && stage >= 0 && stage < kSaveStages;
}

// The select-map cell named by the marker's two placement parameters; null outside the table.
int* MarkerCell(const cEnemyObjectBase& marker) {
  return SelectMapCell(g_SaveData, g_SaveData.CurrentSlot, g_StageSelect.SelectMapNo,
                       TruncateToInt(marker.ParameterA), TruncateToInt(marker.ParameterB));
}

void RaiseWorldCounters(int slot, int world, int cleared) {
  for (int stage = 0; stage < kSaveStages; ++stage) {
    if (!StageUnlocked(stage, cleared)) continue;
    int& counter = g_SaveData.UnlockCounts[slot][world][stage];
    if (counter < kUnlockCounterTop) ++counter;
  }
}

void RunMarkerPasses() {
  auto& objects = cCharacterManagerObj.SelectObjects;
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]->Active) objects[i]->CommonStep();
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]->Active) objects[i]->Interact();
}

void RollGems() {
  int* gems = SlotValue(g_SaveData.Gems, g_SaveData.CurrentSlot);
  if (!gems) return;
  const int target = g_SaveData.WorkingGems;
  if (*gems < target) ++*gems;
  else if (*gems > target) *gems -= *gems - target > kGemFastAbove ? kGemFastStep : 1;
}

// The scene shows nothing but the clear until its images are in and the volumes are set once.
bool WaitForResources() {
  stStageSelectState& select = g_StageSelect;
  if (!select.Ready &&
      (g_StageSelectLoadList.IsAllLoaded() || g_StagePlayState.ImageLoadList.IsAllLoaded()) &&
      !g_StagePlayState.VolumesApplied) {
    select.Ready = 1;
    g_StagePlayState.VolumesApplied = 1;
    if (g_SeGroupe) g_SeGroupe->SetVolume(static_cast<float>(g_GlobalSaveData.SeVolume) / 100.0f);
    if (g_VoiceGroupe) g_VoiceGroupe->SetVolume(static_cast<float>(g_GlobalSaveData.VoiceVolume) / 100.0f);
  }
  return select.Ready && g_StagePlayState.VolumesApplied;
}

void UpdateMap() {
  stStageSelectState& select = g_StageSelect;
  if (select.AutoStart) {
    if (select.FrameCounter >= kAutoStartFrame) StartSelectedStage();
    return;
  }
  select.HoveredMarker = 0;
  RunMarkerPasses();
  if (g_MouseHoldFrames[0] == 1 && select.HoveredMarker) {
    PlaySe(g_SeDecide);
    StartSelectedStage();
  }
}

void UpdateTalk() {
  ADVManager* talk = ADVManager::GetInstance();
  talk->Update();
  if (!talk->IsFinished()) return;
  talk->Reset();
  g_StageSelect.FrameCounter = 0;
  if (g_CurrentWorld == 1) {
    g_StageSelect.SubState = stage_select_sub_state::kMap;
    cWipeManagerObj.WipeSet(NoneWhite);
  } else {
    g_StageSelect.SubState = g_CurrentWorld == 7 ? stage_select_sub_state::kMapReload : stage_select_sub_state::kMap;
  }
}

void UpdateMapReload() {
  stStageSelectState& select = g_StageSelect;
  if (select.FrameCounter < kMapReloadFrame) return;
  select.FrameCounter = 0;
  g_CurrentWorld = select.TalkReturnWorld;
  select.LoadSelectMap();
  cWipeManagerObj.WipeSet(None);
  select.SubState = stage_select_sub_state::kMap;
}

void UpdateBySubState() {
  switch (g_StageSelect.SubState) {
    case stage_select_sub_state::kMap: UpdateMap(); break;
    case stage_select_sub_state::kKeyConfig:
    case stage_select_sub_state::kKeyConfig2: UpdateKeyConfigScreen(); break;
    case stage_select_sub_state::kMapReload: UpdateMapReload(); break;
    case stage_select_sub_state::kTalk: UpdateTalk(); break;
    case stage_select_sub_state::kShop: UpdateShop(); break;
    case stage_select_sub_state::kDebugPanel: UpdateDebugPanel(); break;
    default: break;  // kOptions: the overlay runs in the drawing
  }
}

}  // namespace

void stStageSelectState::Init() {
  FrameCounter = 0;
  AutoStart = 0;
  SubState = stage_select_sub_state::kMap;
  if (g_CurrentWorld == 0) g_CurrentWorld = 1;
  FinishWipe();
  g_MapOrigin[0] = g_MapOrigin[1] = 100.0f;
  LoadSelectMap();
  g_CameraX = g_CameraY = 0.0f;
  ClearedCount = CountClearedStages();
  RunUnlockPass();
  StartMusic();
}

void stStageSelectState::LoadSelectMap() { LoadSelectMapObjects(SelectMapNo); }

void RunUnlockPass() {
  const int slot = g_SaveData.CurrentSlot;
  if (!CheckSaveIndex(SaveIndex::Slot, slot)) return;
  const int cleared = g_StageSelect.ClearedCount;
  bool raised[kSaveWorlds] = {};
  auto& objects = cCharacterManagerObj.SelectObjects;
  for (size_t i = 0; i < objects.size(); ++i) {
    cEnemyObjectBase& marker = *objects[i];
    if (marker.Active || !dynamic_cast<StageSelect_Stage*>(&marker)) continue;
    const int world = marker.State;
    const int stage = TruncateToInt(marker.Speed);
    if (!MarkerInTables(world, stage)) {
      kit::LogAddUtf8("stage select: a marker of world " + std::to_string(world) + ", stage " +
                      std::to_string(stage) + " lies outside the save tables; it stays hidden");
      continue;
    }
    if (!raised[world]) {
      raised[world] = true;
      RaiseWorldCounters(slot, world, cleared);
    }
    if (StageUnlocked(stage, cleared) && g_SaveData.UnlockCounts[slot][world][stage] >= 1) {
      marker.Active = 1;
    } else if (const int* cell = MarkerCell(marker); cell && *cell >= 1) {
      marker.Active = 1;
    }
  }
}

void StartSelectedStage() {
  for (cEffectRecord& record : cCharacterManagerObj.MainEffects) record.Kill();
  for (cEffectRecord& record : cCharacterManagerObj.SecondEffects) record.Kill();
  g_Scene = kScenePuzzleStage;
  cWipeManagerObj.Frame = 0;
  g_StagePlayState.RestartStage();
}

void UpdateStageSelect() {
  stStageSelectState& select = g_StageSelect;
  ++select.FrameCounter;
  RollGems();
  if (WaitForResources()) UpdateBySubState();
  DrawStageSelect();
}
