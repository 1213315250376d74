// The stage-select record, which every scene and the stage world share: the scene's state (g_StageSelect)
// and the world and stage chosen to play. The scene that drives it lives in gameflow/stage_select.cpp.
#pragma once

#include <cstdint>

// What stStageSelectState::SubState holds. The game enters the map and the options overlay; the other
// screens are entered by nothing in the game.
namespace stage_select_sub_state {
inline constexpr int kMap = 0;
inline constexpr int kKeyConfig = 1;
inline constexpr int kOptions = 2;
inline constexpr int kKeyConfig2 = 3;  // the key-configuration screen again, under a number of its own
inline constexpr int kMapReload = 4;   // after a talk of world 7
inline constexpr int kTalk = 5;
inline constexpr int kShop = 6;
inline constexpr int kDebugPanel = 9;
}  // namespace stage_select_sub_state

struct stStageSelectState {
  float ButtonGlowScale = 0.0f;
  uint8_t HoveredMarker = 0;  // a marker is under the mouse this frame
  int ClearedCount = 0;       // distinct stages of world 1 cleared; kept in the save slot
  int ButtonHoverCount = 0;
  int CloudAlpha[4] = {255, 255, 255, 255};
  int SelectMapNo = 0;  // kept per slot in memory
  int FrameCounter = 0;
  int TalkReturnWorld = 1;
  uint8_t AutoStart = 0;
  int ImagesQueued = 0;
  uint8_t Ready = 0;
  int SubState = stage_select_sub_state::kMap;
  int DebugWorld = 1;
  int DebugStage = 1;
  int DebugRow = 0;

  // Set-up of a visit: finishes the wipe, rebuilds the map, counts the cleared stages, runs the unlock pass
  // and the music. Scene code, in gameflow/stage_select.cpp.
  void Init();
  // Rebuilds the select map's objects from "stage/0_<SelectMapNo>.dsm"; an unreadable file leaves it empty.
  // Scene code, in gameflow/stage_select.cpp.
  void LoadSelectMap();
};

extern stStageSelectState g_StageSelect;
// The world and stage to play; they name the stage file and index the save record.
extern int g_CurrentWorld;
extern int g_CurrentStage;
// The world and stage the game starts on: 1-1.
void ResetCurrentStage();
