// The title scene: loading, the per-frame update by sub-state, the drawing, and the move to stage select.
#include "gameflow/title_scene.h"

#include <algorithm>
#include <climits>

#include "engine/argb.h"
#include "engine/async_loader.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "engine/startup_loads.h"
#include "engine/wipe.h"
#include "gameflow/debug_panel.h"
#include "gameflow/key_map.h"
#include "gameflow/mouse_pointer.h"
#include "gameflow/options_overlay.h"
#include "gameflow/puzzle_stage_scene.h"
#include "gameflow/stage_select.h"
#include "gameflow/talk_viewer.h"
#include "gameflow/title_list.h"
#include "gameflow/title_slot_screen.h"
#include "kit/dx_log.h"
#include "kit/dx_system.h"
#include "kit/dx_time.h"
#include "records/bgm.h"
#include "records/portrait_decoration.h"
#include "records/save_data.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/stage_background.h"
#include "stageworld/stage_play_state.h"

stTitleState g_TitleState;
Tarvo::Resource::AsyncLoadResourceList g_TitleImageList;
Tarvo::Resource::AsyncLoadResourceList g_TitleSoundList;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kMaxFrameCounter = 100000;

enum MenuButton { kStart = 0, kOptions = 1, kQuit = 2 };

// Left, right, top, bottom; every bound is part of its box.
struct Box {
  float left, right, top, bottom;
  bool Holds(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
constexpr Box kMenuBoxes[3] = {{763, 904, 405, 772}, {436, 577, 501, 868}, {120, 261, 596, 963}};
// Deliberately not the buttons' vertical bounds: the glow of start and quit answers a band of its own.
constexpr Box kGlowBoxes[3] = {{763, 904, 430, 797}, {436, 577, 501, 868}, {120, 261, 571, 938}};
constexpr SpriteRect kGlowDestinations[3] = {{725, 507, 215, 195}, {396, 589, 215, 195}, {77, 662, 215, 195}};

struct TitleImage {
  int set;
  const char16_t* path;
  int filter;
  int blendKind;
};
constexpr TitleImage kTitleImages[] = {
    {kTitleSet, u"img/system/title_set.png", 1, 1},
    {kTitleSystemSet, u"img/system/title_system.png", 1, 1},
    {kStageSelectSet, u"img/system/stageselect_system.png", 1, 1},
    {kConfigSet, u"img/system/config_set.png", 1, 1},
    {kPortraitSet, u"img/system/varnette.png", 1, 6},
    {kPortraitGearSet, u"img/system/varnette_haguruma.png", 1, 1},
    {kStorySet, u"img/system/story1.png", 1, 1},
    {kObjectSheetSet, u"img/dot/object.png", 0, 6},
};

struct SharedEffect {
  SoundPlayer::CSoundPlayer** player;
  const char16_t* path;
};
// In the order they are queued; a file named twice gives two players.
const SharedEffect kSharedEffects[] = {
    {&g_SeDirectChange, u"SE/directchange.wav"},     {&g_SeSwitchCountOn, u"SE/switch_counton.wav"},
    {&g_SeSwitchTimeEnd, u"SE/switchtimeend.wav"},   {&g_SeLiftOn, u"SE/lift_on.wav"},
    {&g_SeStageStart, u"SE/stagestart.wav"},         {&g_SeMenuOpen, u"SE/menuopen.wav"},
    {&g_SeMenuOpen2, u"SE/menuopen.wav"},            {&g_SeCursor, u"SE/titlefocus.wav"},
    {&g_SeDecide, u"SE/titledecide.wav"},            {&g_SeStageStart2, u"SE/stagestart.wav"},
    {&g_SeStageOnFocus, u"SE/stageonfocus.wav"},     {&g_SeCancel, u"SE/titlefocus.wav"},
    {&g_SePage, u"SE/page.wav"},                     {&g_SeGravityChange, u"SE/gravitychange.wav"},
    {&g_SeFreeze, u"SE/freeze.wav"},                 {&g_SeBiribiri, u"SE/biribiri.wav"},
    {&g_SeCrystalBreak, u"SE/crystalbreak.wav"},     {&g_SeIce, u"SE/ice.wav"},
    {&g_SeBomb, u"SE/bomb.wav"},                     {&g_SeGroundPunch, u"SE/aqua_groundpunch.wav"},
    {&g_SeAquaDash, u"SE/aqua_dash.wav"},            {&g_SeGroundPunch2, u"SE/aqua_groundpunch.wav"},
};

// What the title remembers besides its record, reset with = {}.
struct TitleFlags {
  bool imagesLoaded = false;
  bool soundsLoaded = false;
  bool stageSelectQueued = false;  // the stage-select images and the stage resources, queued once
};
TitleFlags flags;

void SetVolumesFromSettings() {
  if (g_SeGroupe) g_SeGroupe->SetVolume(static_cast<float>(g_GlobalSaveData.SeVolume) / 100.0f);
  if (g_VoiceGroupe) g_VoiceGroupe->SetVolume(static_cast<float>(g_GlobalSaveData.VoiceVolume) / 100.0f);
}

void RunButton(int button) {
  stTitleState& title = g_TitleState;
  switch (button) {
    case kStart:
      title.SubState = title_sub_state::kStory;
      title.FrameCounter = 0;
      PlaySharedEffect(g_SeDecide);
      break;
    case kOptions:
      PlaySharedEffect(g_SeCursor);
      title.SubState = title_sub_state::kOptions;
      break;
    case kQuit: g_QuitRequested = 1; break;
    default: break;
  }
}

void UpdateMenu() {
  stTitleState& title = g_TitleState;
  if (title.FrameCounter < 2) return;
  const int button = TitleMenuButtonAt(g_MouseVirtualX, g_MouseVirtualY);
  if (button >= 0) {
    ++title.HoverCount;
    if (g_MouseHoldFrames[0] == 1) RunButton(button);
  }
  // Only the first frame over a button sounds: moving straight to another keeps the count above 1.
  if (title.HoverCount == 1) PlaySharedEffect(g_SeCursor);
  if (button < 0) title.HoverCount = 0;
  if (title.DrawCounter <= 40 && (g_ButtonEdges[0].Pressed & (kButtonDecide | kButtonCancel)))
    EnterStageSelectFromTitle();
}

// The frame counter counts twice here, so a click is taken from the second frame after the start click
// on: the earliest a button released after that click can be pressed again.
void UpdateStory() {
  stTitleState& title = g_TitleState;
  if (title.FrameCounter < kMaxFrameCounter) ++title.FrameCounter;
  if (title.FrameCounter < 4 || g_MouseHoldFrames[0] != 1) return;
  cWipeManagerObj.WipeSet(LeftBlind);
  title.FrameCounter = 0;
  title.SubState = title_sub_state::kLeaving;
  PlaySharedEffect(g_SeDecide);
}

void QueueTitleArt() {
  DrawImage(kTitleSystemSet, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 42767, kWhite);
  DrawPortraitDecoration();
  DrawImage(kTitleSystemSet, {0, 1080, 952, 314}, {40, 60, 952, 314}, 40767, kWhite);
  DrawImage(kTitleSystemSet, {952, 1080, 902, 596}, {60, 388, 902, 596}, 40767, kWhite);
  DrawImage(kTitleSystemSet, {0, 1676, 1920, 111}, {0, 970, 1920, 111}, 33267, kWhite);
}

void DrawStory() {
  stTitleState& title = g_TitleState;
  title.StoryAlpha = std::min(title.StoryAlpha + 20, 255);
  DrawImage(kStorySet, {0, 0, 1920, 1000}, {200, 90, 1920, 1000}, 33257, WhiteWithAlpha(title.StoryAlpha));
}

// Once fully shown, the fade-in gives way to the menu.
void DrawFadeIn() {
  stTitleState& title = g_TitleState;
  title.FadeInAlpha = std::min(title.FadeInAlpha + 20, 255);
  DrawImage(kConfigSet, {617, 720, 381, 303}, {484, 200, 381, 303}, 33257, WhiteWithAlpha(title.FadeInAlpha));
  if (title.FadeInAlpha >= 255) title.SubState = title_sub_state::kMenu;
}

void DrawBySubState() {
  switch (g_TitleState.SubState) {
    case title_sub_state::kMenu: DrawTitleMenuGlow(); break;
    case title_sub_state::kLeaving:
    case title_sub_state::kStory: DrawStory(); break;
    case title_sub_state::kOptions: UpdateOptionsOverlay(); break;
    case title_sub_state::kKeyConfig: DrawKeyConfigScreen(); break;
    case title_sub_state::kList: DrawTitleListScreen(); break;
    case title_sub_state::kTalkViewer: DrawTalkViewer(); break;
    case title_sub_state::kSlotScreen: DrawSaveSlotScreen(); break;
    case title_sub_state::kFadeIn: DrawFadeIn(); break;
    case title_sub_state::kDebugPanel: DrawDebugPanel(); break;
    default: break;
  }
}

void QueueStageSelectResources() {
  LoadImageSetAsync(g_StageSelectLoadList, u"img/system/stageselect_cloud.png", kStageSelectCloudSet, 1, 1,
                    g_TransparentColor);
  g_StageSelect.Ready = 0;
  // A stored id other than 0 makes the first stage load background 0 anew.
  g_LoadedBackgroundId = 1;
  LoadStageResources();
}

}  // namespace

void stTitleState::Init() {
  SubState = FadeInFlag ? title_sub_state::kFadeIn : title_sub_state::kMenu;
  StoryAlpha = HoverCount = FrameCounter = DrawCounter = 0;
  SlotScreenState = slot_screen_state::kList;
  SlotChoice = CopySource = CopyTarget = 0;
  FadeInAlpha = 0;
  PlayBgm(20);
  if (!g_BgmLayers.empty()) SwitchBgmLayer(0.005f, 0.0f, 0);
  g_BgmPreferredLayer = 0;
  g_CameraX = 0.0f;
  g_CameraY = 0.0f;
  cWipeManagerObj.WipeSet(None);
}

void LoadTitleResources() {
  flags.imagesLoaded = false;
  // The new loads take their own references first, so images still cached from the last visit are shared
  // rather than loaded again when the old list gives its references back.
  Tarvo::Resource::AsyncLoadResourceList previous = std::move(g_TitleImageList);
  g_TitleImageList = {};
  for (const TitleImage& image : kTitleImages)
    LoadImageSetAsync(g_TitleImageList, image.path, image.set, image.filter, image.blendKind, g_TransparentColor);
  previous.Abandon();
  if (flags.soundsLoaded) return;
  flags.soundsLoaded = true;
  // A player already in place (set up by an earlier owner) is kept rather than leaked.
  for (const SharedEffect& effect : kSharedEffects)
    if (!*effect.player) *effect.player = LoadSoundAsync(g_TitleSoundList, effect.path);
}

bool TitleImagesLoaded() { return flags.imagesLoaded; }
bool TitleSoundsLoaded() { return flags.soundsLoaded; }

int TitleMenuButtonAt(float x, float y) {
  for (int i = 0; i < 3; ++i)
    if (kMenuBoxes[i].Holds(x, y)) return i;
  return -1;
}

int TitleGlowBoxAt(float x, float y) {
  for (int i = 0; i < 3; ++i)
    if (kGlowBoxes[i].Holds(x, y)) return i;
  return -1;
}

void UpdateTitle() {
  stTitleState& title = g_TitleState;
  if (title.FrameCounter < kMaxFrameCounter) ++title.FrameCounter;
  DrawTitle();
  if (!flags.imagesLoaded) {
    // The set-up's wipe and effect images load in the background too; the title is their first screen.
    if (!g_TitleImageList.IsAllLoaded() || !StartupImageSetsArrived()) return;
    flags.imagesLoaded = true;
    SetVolumesFromSettings();
  }
  switch (title.SubState) {
    case title_sub_state::kMenu: UpdateMenu(); break;
    case title_sub_state::kLeaving: EnterStageSelectFromTitle(); break;
    case title_sub_state::kOptions:
      // The overlay itself runs in the drawing; the key-configuration screen standing in for it runs here.
      if (g_KeyConfigOpen) UpdateKeyConfigScreen();
      break;
    case title_sub_state::kKeyConfig: UpdateKeyConfigScreen(); break;
    case title_sub_state::kStory: UpdateStory(); break;
    case title_sub_state::kList: UpdateTitleListScreen(); break;
    case title_sub_state::kTalkViewer: UpdateTalkViewer(); break;
    case title_sub_state::kSlotScreen: UpdateSaveSlotScreen(); break;
    case title_sub_state::kDebugPanel: UpdateDebugPanel(); break;
    default: break;  // kFadeIn: the fade-in is drawn
  }
}

void DrawTitle() {
  if (!BeginSceneFrame(kWhite)) return;
  stTitleState& title = g_TitleState;
  if (flags.imagesLoaded) {
    if (title.DrawCounter < INT_MAX) ++title.DrawCounter;
    QueueTitleArt();
  }
  DrawBySubState();
  RunEffects();
  DrawMousePointer();
  EndSceneFrame();
}

void DrawTitleMenuGlow() {
  stTitleState& title = g_TitleState;
  const int box = TitleGlowBoxAt(g_MouseVirtualX, g_MouseVirtualY);
  title.GlowAlpha = box >= 0 ? std::min(title.GlowAlpha + 19, 255) : std::max(title.GlowAlpha - 19, 0);
  if (box >= 0)
    DrawImage(kStageSelectSet, {1265, 1186, 157, 149}, kGlowDestinations[box], 40267, WhiteWithAlpha(title.GlowAlpha));
}

void EnterStageSelectFromTitle() {
  if (g_TitleState.FrameCounter < 60) return;
  g_BackgroundId = 0;
  // Reloading after a failed write would bring back the older file and lose what the failed save held.
  if (LastSaveFailed())
    kit::LogAddUtf8("title: the last save.dat write failed; the progress in memory is kept, not reloaded");
  else
    g_SaveData.Load();
  if (!flags.stageSelectQueued) {
    flags.stageSelectQueued = true;
    QueueStageSelectResources();
  }
  g_StageSelect.Init();
  g_CurrentWorld = 1;
  g_CurrentStage = 1;
  g_Scene = kSceneStageSelect;
  ClearEffects();
}

void FinishTitleImageList(int maxWaitMs) {
  // The main loop has ended, so nothing else pumps the kit's load completions and the step loaders.
  for (int waited = 0; !g_TitleImageList.IsAllLoaded() && waited < maxWaitMs; ++waited) {
    DxProcessMessages();
    UpdateAsyncLoaders();
    DxWaitMs(1);
  }
  if (!g_TitleImageList.IsAllLoaded()) {
    kit::LogAddUtf8("shutdown: title images still loading; dropped unfinished");
    g_TitleImageList.Abandon();
    return;
  }
  g_TitleImageList.Finish();
}

void ResetTitleState() {
  g_TitleState = stTitleState{};
  g_TitleImageList.Abandon();
  // The players go through their globals, so a shutdown that released them already is not repeated; the
  // list's records are then only dropped.
  ReleaseSharedEffectPlayers();
  g_TitleSoundList = {};
  flags = {};
}
