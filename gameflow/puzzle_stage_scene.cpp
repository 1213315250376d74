// The puzzle-stage scene: the stage's resource load, the restart of a stage, and the per-frame order of
// the side panel, the world passes, the sub-state machine, the failure block and the draw.
#include "gameflow/puzzle_stage_scene.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "advtalk/ADVManager.h"
#include "engine/dot_tables.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "engine/wipe.h"
#include "gameflow/key_map.h"
#include "gameflow/options_overlay.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "records/bgm.h"
#include "records/player.h"
#include "records/portrait_decoration.h"
#include "records/save_data.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/path_points.h"
#include "stageworld/stage_loader.h"
#include "stageworld/stage_sounds.h"
#include "stageworld/undo_history.h"

namespace {

constexpr int kRobotKind = 1;
constexpr int kOnigiriKind = 6;
constexpr float kBoardEdgeX = 1060.0f;
constexpr int kWaitFrames = 50;
constexpr int kLeaveFrames = 60;
constexpr int kWipeFrame = 50;
constexpr int kRestartFrame = 110;
constexpr int kRetryMilestone = 28;
constexpr int kRetriesForMilestone = 100;
constexpr uint32_t kColorKey = 0;
// A fade step of 0.005 a frame at 60 frames a second.
constexpr float kLayerFadeSeconds = 1.0f / (0.005f * 60.0f);

struct ImageToLoad {
  const char16_t* path;
  int set, filter, blendKind;
};

const ImageToLoad kStageImages[] = {
    {u"img/system/main_set.png", kMainSet, 1, 1},
    {u"img/system/ending.png", kEndingSet, 1, 1},
    {u"img/system/stageclear.png", kStageClearSet, 1, 1},
    {u"img/system/stageclear_effect.png", kStageClearEffectSet, 1, 6},
    {u"img/system/stageresult.png", kStageResultSet, 1, 1},
    {u"img/dot/mapchip.png", kMapChipSet, 0, 1},
    {u"img/addeffect.png", kStageAddEffectSet, 1, 2},
    {u"img/dot/enemybullet.png", kEnemyBulletSet, 1, 1},
};

struct SheetToLoad {
  int table, set, filter;
};
const SheetToLoad kStageSheets[] = {
    {25, kSmokeSparkSheetSet, 0}, {24, kBurstSheetSet, 0}, {26, kOrbitSheetSet, 1}, {23, kParticleSheetSet, 1}};

cStagePlayState& S = g_StagePlayState;

void ApplyVolumesOnce() {
  if (S.VolumesApplied || !S.ImageLoadList.IsAllLoaded()) return;
  S.VolumesApplied = 1;
  if (g_SeGroupe) g_SeGroupe->SetVolume(static_cast<float>(g_GlobalSaveData.SeVolume) / 100.0f);
  if (g_VoiceGroupe) g_VoiceGroupe->SetVolume(static_cast<float>(g_GlobalSaveData.VoiceVolume) / 100.0f);
}

void AdvanceSubStateTimer() {
  ++S.SubStateTimer;
  if (S.PreviousSubState != g_StagePlaySubState && S.PreviousSubState != kStageOptions) S.SubStateTimer = -1;
  S.PreviousSubState = g_StagePlaySubState;
}

void PlayerFrameStep() {
  for (int i = 3; i > 0; --i) {
    g_Player.PreviousX[i] = g_Player.PreviousX[i - 1];
    g_Player.PreviousY[i] = g_Player.PreviousY[i - 1];
  }
  g_Player.PreviousX[0] = g_Player.PositionX;
  g_Player.PreviousY[0] = g_Player.PositionY;
  for (int* channel : {&g_Player.Red, &g_Player.Green, &g_Player.Blue}) {
    if (*channel > 64) *channel = std::max(64, *channel - 5);
  }
  g_CameraX = g_CameraY = 0.0f;
}

void CommonStepOfActiveObjects(bool coinsToo) {
  // By index: a step may append objects (effects do not, but kinds may create objects).
  auto& objects = cCharacterManagerObj.StageObjects;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]->Active) objects[i]->CommonStep();
  }
  if (!coinsToo) return;
  for (Coin& coin : cCharacterManagerObj.CoinPool) {
    if (coin.Active) coin.CommonStep();
  }
}

// The scene steps the follower once for each path point of the current group whose place in the chain is
// the reached index; the follower itself then looks for the point after it.
void FollowPathPointsOfScene() {
  const auto& objects = cCharacterManagerObj.StageObjects;
  for (size_t i = 0; i < objects.size(); ++i) {
    const cEnemyObjectBase& point = *objects[i];
    if (point.KindNumber == kPathPointKind && point.ParameterA == static_cast<float>(g_PathFollower.Group) &&
        point.State == g_PathFollower.ReachedIndex) {
      FollowPathPoints();
    }
  }
}

void WorldPasses() {
  CharacterManager& world = cCharacterManagerObj;
  world.ActivateInView();
  FollowPathPointsOfScene();
  world.UpdateObjects();
  for (Coin& coin : world.CoinPool) {
    if (coin.Active) coin.Update();
  }
  world.InteractObjects();
  if (g_FreezeFrames <= 0) world.InteractBullets();
  world.UpdateCoins();
  PlayerFrameStep();
  CommonStepOfActiveObjects(true);
}

// Right-click undo and the world passes of the edit and running sub-states.
void EditAndRunFrame() {
  UpdateSidePanel();
  for (int& timer : g_CooldownTimers) {
    if (timer > 0) --timer;
  }
  if (S.SubStateTimer < 0) return;
  g_CameraX = g_CameraY = 0.0f;
  if (g_MouseHoldFrames[1] == 1 && g_UndoStepCounter >= 1) {
    PlaySe(g_SeCancel);
    S.RobotOnBase = 0;
    UndoStep();
  }
  if (!S.DefeatFlag) WorldPasses();
}

// The robots on the board start together; with none to start the stage goes back to editing.
void StartRobots() {
  S.StartArmed = 0;
  bool started = false;
  for (const auto& object : cCharacterManagerObj.StageObjects) {
    cEnemyObjectBase& o = *object;
    if (o.KindNumber != kRobotKind || o.ToolSlot != -1 || o.RunState != run_state::kIdle ||
        !(o.DrawPosition.x <= kBoardEdgeX))
      continue;
    o.RunState = run_state::kRunning;
    SetGridCell(o.BoardCell.column, o.BoardCell.row, 0);
    S.RobotOnBase = 0;
    started = true;
  }
  if (!started) g_StagePlaySubState = kStageEdit;
}

void ClearSequenceFrame() {
  CharacterManager& world = cCharacterManagerObj;
  world.ActivateInView();
  world.UpdateObjects();
  world.InteractObjects();
  world.UpdateCoins();
  g_CameraX = g_CameraY = 0.0f;
  CommonStepOfActiveObjects(false);
  S.UpdateClearSequence();
}

void LeaveForStageSelect() {
  if (S.SubStateTimer <= kLeaveFrames) return;
  g_SaveData.Save();
  TeardownStage();
  g_Scene = kSceneStageSelect;
  g_StageSelect.Init();
}

// Failure with lives left: the music stops and the effects go; after 90 frames decide or cancel closes the
// wipe, and 60 frames into it the player is set up again with three lives and the slot is saved.
void FailWithLivesFrame() {
  if (S.SubStateTimer == -1) {
    if (g_BgmPlayer) g_BgmPlayer->Stop();
    StopBgmLayers();
    for (cEffectRecord& record : cCharacterManagerObj.MainEffects) record.Active = 0;
  }
  if (S.SubStateTimer > 90 && (ButtonPressed(kButtonIndexDecide) || ButtonPressed(kButtonIndexCancel)) &&
      cWipeManagerObj.Pattern != LeftBlind)
    cWipeManagerObj.WipeSet(LeftBlind);
  if (cWipeManagerObj.Pattern == LeftBlind && cWipeManagerObj.Frame == kLeaveFrames) {
    g_Player.ResetForStage();
    g_Player.BoundAction = [] { g_Player.ButtonAction(); };
    if (int* lives = SlotValue(g_SaveData.Lives, g_SaveData.CurrentSlot)) *lives = 3;
    g_SaveData.Save();
  }
}

void SubStateSwitch() {
  switch (g_StagePlaySubState) {
    case kStageEdit: S.StartArmed = 0; break;
    case kStageRunning:
      // Fires on the third frame after the press, or on the first later running frame when the options
      // overlay held the timer past 1 before it could.
      if (S.SubStateTimer == 1 || (S.StartArmed && S.SubStateTimer >= 1)) StartRobots();
      break;
    case kStageClear: ClearSequenceFrame(); break;
    case kStageToSelect: LeaveForStageSelect(); break;
    case kStageToTitle:
      // The staff roll quits in its own update; quitting again in the same frame would save twice.
      if (g_Scene == kScenePuzzleStage) S.QuitToTitle();
      break;
    case kStageOptions:
      if (g_KeyConfigOpen == 1) UpdateKeyConfigScreen();
      break;
    case kStageTalk:
      ADVManager::GetInstance()->Update();
      if (ADVManager::GetInstance()->IsFinished()) {
        ADVManager::GetInstance()->Reset();
        g_StagePlaySubState = kStageEdit;
      }
      break;
    case kStageEnding:
    case kStageEnding2: S.UpdateEnding(); break;
    case kStageFailWithLives: FailWithLivesFrame(); break;
    case kStageResult: S.UpdateResultScreen(); break;
    case kStageWipeOut:
      if (S.SubStateTimer == -1 && cWipeManagerObj.Pattern != LeftBlind) cWipeManagerObj.WipeSet(LeftBlind);
      break;
    case kStageKeyConfig: UpdateKeyConfigScreen(); break;
    default: break;
  }
}

void FailureBlock() {
  if (S.DefeatFlag != 1) return;
  ++S.DefeatTimer;
  if (S.DefeatTimer == kWipeFrame) cWipeManagerObj.WipeSet(LeftBlind);
  if (S.DefeatTimer < kRestartFrame) return;
  if (int* retries = SlotValue(g_SaveData.RetryCount, g_SaveData.CurrentSlot)) {
    ++*retries;
    if (g_GlobalSaveData.MilestoneFlags[kRetryMilestone] == 0 && *retries >= kRetriesForMilestone)
      g_GlobalSaveData.MilestoneFlags[kRetryMilestone] = 1;
  }
  S.RestartStage();
}

int CountOnigiri() {
  return static_cast<int>(std::count_if(cCharacterManagerObj.StageObjects.begin(),
                                        cCharacterManagerObj.StageObjects.end(),
                                        [](const auto& o) { return o->KindNumber == kOnigiriKind; }));
}

void RearmWipe() {
  const int p = cWipeManagerObj.Pattern;
  const bool fromWhite = p == 7 || p == 8 || p == 10 || p == 12 || p == 14 || p == 15 || p == 17;
  cWipeManagerObj.WipeSet(fromWhite ? NoneWhite : None);
}

}  // namespace

void LoadStageResources() {
  S.VolumesApplied = 0;
  for (const ImageToLoad& image : kStageImages)
    LoadImageSetAsync(S.ImageLoadList, image.path, image.set, image.filter, image.blendKind, kColorKey);
  for (const SheetToLoad& sheet : kStageSheets)
    LoadSheetImageSetAsync(S.ImageLoadList, g_DotTables[sheet.table], sheet.set, sheet.filter, 1, kColorKey);
  LoadImageSetAsync(S.ImageLoadList, u"img/dot/commonenemy.png", kCommonEnemySet, 0, 6, kColorKey);
  LoadStageSounds(S.SoundLoadList);
}

void cStagePlayState::RestartStage() {
  std::fill(std::begin(g_ToolSlots), std::end(g_ToolSlots), 0);
  for (auto& slot : ToolSlotUndo) std::fill(std::begin(slot), std::end(slot), 0);
  HoverFrames = 0;
  RobotOnBase = 0;
  g_OnigiriRemaining = 0;
  g_MapOrigin[0] = g_MapOrigin[1] = 100.0f;
  HoveredButton = -1;
  StartArmed = 0;

  if (!g_BgmLayers.empty()) SwitchBgmLayer(kLayerFadeSeconds, 0.0f, 0);
  g_BgmPreferredLayer = 0;
  g_PortraitExpression = 0;

  RunFinished = 0;
  ClearScale = 2.4f;
  ClearAlpha = 0;
  ResetPlayerState();
  g_Player.ResetForStage();

  std::fill(std::begin(OnigiriUndo), std::end(OnigiriUndo), 0);
  g_UndoStepCounter = -1;
  ResetResultScreen();
  ++g_GlobalSaveData.StageStarts;
  PanelAlpha = 255;
  // The clear counters (the scale and alpha were set above), the defeat and the ending.
  ClearDrawCounter = ClearCounter = ClearFlash = ClearVariant = 0;
  ClearPhase = clear_phase::kBegin;
  DefeatFlag = 0;
  DefeatTimer = 0;
  EndingPage = EndingAlpha = EndingFade = 0;
  std::fill(std::begin(CaptionAlpha), std::end(CaptionAlpha), 0);
  SubStateTimer = 0;

  TeardownStage();
  LoadStage();
  g_CameraX = g_CameraY = 0.0f;
  g_FreezeFrames = g_SlowMotionCounter = 0;
  RearmWipe();
  g_StagePlaySubState = kStageEdit;
  g_OnigiriRemaining = CountOnigiri();
  OnigiriUndo[0] = g_OnigiriRemaining;
  CountStageStart(g_TitleState.SlotCursor, g_CurrentWorld, g_CurrentStage);
  PlayBgm(1);
  RecordUndoStep();
}

void UpdatePuzzleStageScene() {
  const float cx = g_CameraX, cy = g_CameraY;
  g_ViewBounds[0] = cx;
  g_ViewBounds[1] = cx + g_ViewWidth;
  g_ViewBounds[2] = cy;
  g_ViewBounds[3] = cy + g_ViewHeight;
  g_ViewBounds[4] = cx + g_ViewWidth / 2;
  g_ViewBounds[5] = cy + g_ViewHeight / 2;
  ApplyVolumesOnce();
  if (!S.VolumesApplied) return;

  AdvanceSubStateTimer();
  bool passes = true;
  if (g_StagePlaySubState == kStageWait) {
    if (S.SubStateTimer < kWaitFrames) {
      passes = false;
    } else {
      S.SubStateTimer = 0;
      g_StagePlaySubState = kStageEdit;
    }
  }
  if (passes && (g_StagePlaySubState == kStageEdit || g_StagePlaySubState == kStageRunning)) EditAndRunFrame();
  // A talk trigger of this frame's world passes starts its talk before the sub-state switch runs it.
  if (const std::optional<int> scenario = TakeTalkRequest()) ADVManager::GetInstance()->StartScenario(*scenario);
  SubStateSwitch();
  cCharacterManagerObj.EraseRemovedObjects();
  FailureBlock();
  DrawPuzzleStageScene();
}

// The stage always slides the panel in from the left, unlike the title and stage select.
void OpenOptionsOverlay() {
  g_OptionsSlideX = -600.0f;
  g_OptionsAlpha = 0;
  g_OptionsHoverCount = 0;
}
