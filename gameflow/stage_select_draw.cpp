// The stage-select scene's drawing: map, clouds, panel, markers, the cleared count, the two round buttons
// with their glow and clicks, effects and the pointer, then the screens of the other sub-states.
#include <cmath>

#include "advtalk/ADVManager.h"
#include "engine/argb.h"
#include "engine/draw_queue.h"
#include "engine/frame_pump.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "engine/wipe.h"
#include "gameflow/cShopManager.h"
#include "gameflow/debug_panel.h"
#include "gameflow/key_map.h"
#include "gameflow/mouse_pointer.h"
#include "gameflow/options_overlay.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "records/save_data.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/objects/StageSelect_Stage.h"
#include "stageworld/stage_play_state.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint16_t kBackgroundPriority = 42767, kCloudPriority = 42567, kPanelPriority = 42367;
constexpr uint16_t kDigitPriority = 40267, kGlowPriority = 33262;

// Each cloud quarter fades once this many stages of world 1 are cleared.
struct CloudQuarter {
  int clearedNeeded;
  SpriteRect source, destination;
};
constexpr CloudQuarter kClouds[4] = {
    {8, {0, 0, 1049, 377}, {871, -1, 1049, 377}},
    {17, {0, 377, 1049, 377}, {0, -1, 1049, 377}},
    {26, {0, 754, 1049, 379}, {871, 701, 1049, 379}},
    {35, {0, 1133, 1049, 377}, {0, 703, 1049, 377}},
};

constexpr float kDigitY = 608;
constexpr float kOneDigitX = 246, kTensX = 223, kUnitsX = 267;

enum RoundButton { kBackButton, kOptionsButton, kNoButton };
constexpr float kButtonX[2] = {1712, 1831};
constexpr float kButtonY = 441;
constexpr float kButtonRadius = 27;
constexpr float kGlowStep = 0.1f;

void PlaySe(SoundPlayer::CSoundPlayer* se) {
  if (se) se->Play();
}

void DrawClouds() {
  stStageSelectState& select = g_StageSelect;
  for (int q = 0; q < 4; ++q) {
    int& alpha = select.CloudAlpha[q];
    if (select.ClearedCount >= kClouds[q].clearedNeeded && alpha > 0) --alpha;
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    DrawImage(kStageSelectCloudSet, kClouds[q].source, kClouds[q].destination, kCloudPriority, WhiteWithAlpha(alpha));
  }
}

void DrawMarkers() {
  auto& objects = cCharacterManagerObj.SelectObjects;
  for (size_t i = 0; i < objects.size(); ++i) {
    ++objects[i]->AnimationCounter;
    objects[i]->DrawSelf();
  }
}

void DrawDigit(int digit, float x) {
  DrawImage(kStageSelectSet, SelectDigitSource(digit), {x, kDigitY, kSelectDigitWidth, kSelectDigitHeight},
            kDigitPriority, kWhite);
}

// The count has at most two digits (60 stages); anything else is not drawn.
void DrawClearedCount() {
  const int count = g_StageSelect.ClearedCount;
  if (count < 0 || count > 99) return;
  if (count < 10) {
    DrawDigit(count, kOneDigitX);
  } else {
    DrawDigit(count / 10, kTensX);
    DrawDigit(count % 10, kUnitsX);
  }
}

RoundButton HoveredButton() {
  for (int b = 0; b < 2; ++b) {
    const float dx = g_MouseVirtualX - kButtonX[b], dy = g_MouseVirtualY - kButtonY;
    if (dx * dx + dy * dy <= kButtonRadius * kButtonRadius) return static_cast<RoundButton>(b);
  }
  return kNoButton;
}

void LeaveForTitle() {
  // Saved while the scene is still stage select: the title reloads save.dat, which would otherwise drop
  // the play time counted since the last save.
  g_SaveData.Save();
  g_Scene = kSceneTitle;
  PlaySe(g_SeDecide);
  LoadTitleResources();
  g_TitleState.Init();
}

void DrawButtons() {
  stStageSelectState& select = g_StageSelect;
  const RoundButton button = HoveredButton();
  if (button == kNoButton) {
    select.ButtonHoverCount = 0;
    return;
  }
  // Deliberately never lowered: the glow comes back at full size on the next hover.
  select.ButtonGlowScale = std::fmin(select.ButtonGlowScale + kGlowStep, 1.0f);
  const float s = select.ButtonGlowScale;
  DrawImage(kStageSelectSet, {1265, 1186, 157, 149}, {kButtonX[button] - 78 * s, kButtonY - 74 * s, 157 * s, 149 * s},
            kGlowPriority, kWhite);
  if (g_MouseHoldFrames[0] == 1) {
    if (button == kBackButton) {
      LeaveForTitle();
    } else {
      select.SubState = stage_select_sub_state::kOptions;
      PlaySe(g_SeDecide);
    }
  }
  if (++select.ButtonHoverCount == 1) PlaySe(g_SeCursor);
}

void DrawMap() {
  const float cx = g_CameraX, cy = g_CameraY;
  DrawImage(kStageSelectSet, {cx, cy, 1920, 1080}, {0, 0, 1920, 1080}, kBackgroundPriority, kWhite);
  DrawClouds();
  DrawImage(kStageSelectSet, {0, 1080, 1026, 372}, {444, 354, 1026, 372}, kPanelPriority, kWhite);
  DrawMarkers();
  DrawClearedCount();
  if (g_StageSelect.SubState == stage_select_sub_state::kMap) DrawButtons();
  RunEffects();
  DrawMousePointer();
  DrawTransition();
}

void DrawBySubState() {
  switch (g_StageSelect.SubState) {
    case stage_select_sub_state::kKeyConfig:
    case stage_select_sub_state::kKeyConfig2: DrawKeyConfigScreen(); break;
    case stage_select_sub_state::kOptions: UpdateOptionsOverlay(); break;
    case stage_select_sub_state::kTalk:
      ADVManager::GetInstance()->Draw();
      DrawTransition();
      break;
    case stage_select_sub_state::kShop: DrawShop(); break;
    case stage_select_sub_state::kDebugPanel: DrawDebugPanel(); break;
    default: break;  // kMap and kMapReload show the map alone
  }
}

}  // namespace

void DrawStageSelect() {
  if (!BeginSceneFrame(kWhite)) return;
  if (g_StageSelect.Ready && g_StagePlayState.VolumesApplied) {
    DrawMap();
    DrawBySubState();
  }
  SortDrawQueue();
  ExecuteDrawQueue();
  FlipScreen();
}
