// The options overlay: slide-in, gear buttons with their hover glow, the volume knobs, the window-size
// marker, closing back to the calling scene, and the window-size modes.
#include "gameflow/options_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/argb.h"
#include "engine/draw_queue.h"
#include "engine/frame_pump.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "gameflow/key_map.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "kit/dx_system.h"
#include "records/bgm.h"
#include "records/save_data.h"
#include "records/shared_sounds.h"
#include "stageworld/stage_play_state.h"

// Start values live in ResetOptionsOverlay.
float g_OptionsSlideX;
// Rises by 20 a frame in UpdateOptionsOverlay and is capped at 255. From 0 it reaches 240 after 12
// frames and 255 on the 13th.
int g_OptionsAlpha;
int g_OptionsGearAngles[6];
// Reset to 0 only on a frame with no button hovered. Moving straight from one button to another
// keeps counting, so the cursor sound plays once per entry into the buttons, not once per button.
int g_OptionsHoverCount;

namespace {

// The mask keeps gear angles in 0..65535 even when turning backwards. For example, 0 turned by -60
// gives 65476.
constexpr int kTurnMask = 0xFFFF;
// Tops of the three gear rows: music, effect, window. Adding the sprite's half size 34 gives the
// button centres 224, 384 and 544, and kMinusX/kPlusX + 34 give 343 and 747, so each hit circle
// sits on its gear.
constexpr float kRowY[3] = {190, 350, 510};
constexpr float kMinusX = 309;
constexpr float kPlusX = 713;

enum Action { kMusicDown, kMusicUp, kEffectDown, kEffectUp, kWindowDown, kWindowUp, kBack };

struct Button {
  int offsetX;  // from the slide offset to the centre
  float centerY;
  float radius;
  int gearTurn;  // units a hovered frame turns the button's gear; 0 for back
};
// In the order they are tested; the index is the action and, for the first six, the gear.
constexpr Button kButtons[] = {
    {343, 224, 30, -60}, {747, 224, 30, 60}, {343, 384, 30, -60}, {747, 384, 30, 60},
    {343, 544, 30, -60}, {747, 544, 30, 60}, {184, 712, 40, 0},
};
constexpr int kButtonCount = static_cast<int>(std::size(kButtons));

uint32_t PanelColor() { return WhiteWithAlpha(g_OptionsAlpha); }

// The centre's x is the integer part of s + offset, as the buttons were laid out.
float ButtonCenterX(const Button& button) {
  return static_cast<float>(static_cast<int>(g_OptionsSlideX + static_cast<float>(button.offsetX)));
}

// Compares squared distances, so no square root is needed. A point exactly on the radius counts as
// hovered.
bool Hovered(const Button& button) {
  const float dx = g_MouseVirtualX - ButtonCenterX(button);
  const float dy = g_MouseVirtualY - button.centerY;
  return dx * dx + dy * dy <= button.radius * button.radius;
}

void QueuePanel() {
  const float s = g_OptionsSlideX;
  const uint32_t color = PanelColor();
  DrawImage(kConfigSet, {0, 0, 846, 844}, {s, 30, 846, 844}, 33257, color);
  for (int row = 0; row < 3; ++row) {
    const float y = kRowY[row];
    for (int side = 0; side < 2; ++side) {
      const float x = s + (side == 0 ? kMinusX : kPlusX);
      // The gear turns about its own centre (x + 34, y + 34). The minus or plus sign from column
      // 68 or 136 is then drawn unrotated over it at the same priority.
      DrawImageEx(kConfigSet, {0, 844, 68, 68}, {x, y, 68, 68}, 33257, g_OptionsGearAngles[row * 2 + side], x + 34,
                  y + 34, color, 0);
      DrawImage(kConfigSet, {side == 0 ? 68.0f : 136.0f, 844, 68, 68}, {x, y, 68, 68}, 33257, color);
    }
  }
}

void QueueKnobsAndMarker() {
  const float s = g_OptionsSlideX;
  const uint32_t color = PanelColor();
  // A real division: the knob moves 13.7 pixels for each step of 5.
  const float music = static_cast<float>(g_GlobalSaveData.BgmVolume) / 100.0f * 274.0f + s + 395.0f;
  const float effect = static_cast<float>(g_GlobalSaveData.SeVolume) / 100.0f * 274.0f + s + 395.0f;
  // The knob's left edge runs from s + 395 at volume 0 to s + 669 at 100.
  DrawImage(kConfigSet, {107, 912, 29, 49}, {music, 210, 29, 49}, 33247, color);
  DrawImage(kConfigSet, {107, 912, 29, 49}, {effect, 370, 29, 49}, 33247, color);
  // Each screen mode moves the marker 95 pixels. Mode 1 puts it at s + 417 and mode 3 at s + 607.
  const float marker = s + 322.0f + 95.0f * static_cast<float>(g_GlobalSaveData.ScreenMode);
  DrawImage(kConfigSet, {135, 912, 80, 108}, {marker, 478, 80, 108}, 33247, color);
}

void ApplyMusicVolume() {
  const float volume = static_cast<float>(g_GlobalSaveData.BgmVolume) / 100.0f;
  // The BGM player may not exist, but the layer volume is still set.
  if (g_BgmPlayer) g_BgmPlayer->SetVolume(volume);
  SetBgmLayerVolume(volume);
}

void StepVolume(int& volume, int step) {
  // A volume that is a multiple of 5 stays within 0..100: 95 goes up to 100, and 100 stays. A
  // value such as 97 cannot go up, and 3 cannot go down.
  if ((step < 0 && volume >= 5) || (step > 0 && volume <= 95)) volume += step;
}

void Close() {
  switch (g_Scene) {
    case kSceneTitle: g_TitleState.SubState = title_sub_state::kMenu; break;
    case kScenePuzzleStage:
      // Restores the sub-state saved when the overlay opened. The stage's timer is not reset to -1
      // on leaving the options sub-state, so it carries on counting from 10.
      g_StagePlaySubState = g_StagePlayState.SavedSubState;
      g_StagePlayState.SubStateTimer = 10;
      break;
    case kSceneStageSelect: g_StageSelect.SubState = stage_select_sub_state::kMap; break;
    default: break;
  }
}

void RunAction(int action) {
  stGlobalSaveData& settings = g_GlobalSaveData;
  switch (action) {
    case kMusicDown:
    case kMusicUp:
      StepVolume(settings.BgmVolume, action == kMusicDown ? -5 : 5);
      ApplyMusicVolume();
      break;
    case kEffectDown:
    case kEffectUp:
      StepVolume(settings.SeVolume, action == kEffectDown ? -5 : 5);
      if (g_SeGroupe) g_SeGroupe->SetVolume(static_cast<float>(settings.SeVolume) / 100.0f);
      break;
    case kWindowDown:
      // A lower mode number is a larger window, so "down" steps toward 1920x1080. The mode is kept
      // within 1..3 and applied even when it did not change.
      if (settings.ScreenMode > screen_mode::k1920x1080) --settings.ScreenMode;
      SetWindowSizeMode(settings.ScreenMode);
      break;
    case kWindowUp:
      if (settings.ScreenMode < screen_mode::k960x540) ++settings.ScreenMode;
      SetWindowSizeMode(settings.ScreenMode);
      break;
    case kBack: Close(); break;
    default: break;
  }
  // Plays for every action, including back and a volume already at its limit.
  PlaySharedEffect(g_SeDecide);
}

// Tests every button in order: hovered gears turn, the last hovered button gets the glow, a click acts.
// Returns the last hovered button, or -1.
int TestButtons() {
  int hovered = -1;
  for (int i = 0; i < kButtonCount; ++i) {
    const Button& button = kButtons[i];
    if (!Hovered(button)) continue;
    // Only the six gear buttons turn: 60 units a hovered frame, about 1092 frames for a full turn.
    if (button.gearTurn != 0) g_OptionsGearAngles[i] = (g_OptionsGearAngles[i] + button.gearTurn) & kTurnMask;
    // The hit circles do not overlap, so in practice at most one button is hovered in a frame.
    hovered = i;
    // Acts only on the first frame button 0 is held, so holding the button does not repeat the
    // action.
    if (g_MouseHoldFrames[0] == 1) RunAction(i);
  }
  return hovered;
}

void QueueHoverGlow(int hovered) {
  if (hovered < 0) {
    g_OptionsHoverCount = 0;
    return;
  }
  if (++g_OptionsHoverCount == 1) PlaySharedEffect(g_SeCursor);
  const Button& button = kButtons[hovered];
  // The 107x102 glow is centred on the button (half sizes 53 and 51).
  DrawImage(kConfigSet, {0, 912, 107, 102}, {ButtonCenterX(button) - 53, button.centerY - 51, 107, 102}, 33242,
            PanelColor());
}

}  // namespace

void UpdateOptionsOverlay() {
  // While the key-configuration switch is set, the overlay's slide, alpha and buttons are frozen
  // and not drawn.
  if (g_KeyConfigOpen) {
    DrawKeyConfigScreen();
    return;
  }
  g_OptionsAlpha = std::min(g_OptionsAlpha + 20, 255);
  g_OptionsSlideX = std::min(g_OptionsSlideX + 20.0f, 155.0f);
  QueuePanel();
  // Buttons are tested before the knobs are queued, so a click shows its new volume or mode in the
  // same frame.
  QueueHoverGlow(TestButtons());
  QueueKnobsAndMarker();
}

void SetWindowSizeMode(int mode) {
  struct Size { int width, height; };
  // Entry 0 is unused, so a mode indexes the table directly.
  constexpr Size kModes[4] = {{0, 0}, {1920, 1080}, {1280, 720}, {960, 540}};
  if (mode < screen_mode::k1920x1080 || mode > screen_mode::k960x540) return;
  if (mode == screen_mode::k1920x1080) {
    int desktopWidth = 0, desktopHeight = 0;
    kit::GetDesktopSize(&desktopWidth, &desktopHeight);
    // On a desktop that is too small, both the window and the stored size stay as they were.
    if (desktopWidth < 1920 || desktopHeight < 1080) return;
  }
  ChangeScreenSize(kModes[mode].width, kModes[mode].height);
  g_GlobalSaveData.ScreenWidth = kModes[mode].width;
  g_GlobalSaveData.ScreenHeight = kModes[mode].height;
}

void ResetOptionsOverlay() {
  // Starts off screen to the left. At 20 a frame the panel reaches 155 on the 38th frame.
  g_OptionsSlideX = -600.0f;
  g_OptionsAlpha = 0;
  std::fill(std::begin(g_OptionsGearAngles), std::end(g_OptionsGearAngles), 0);
  g_OptionsHoverCount = 0;
}
