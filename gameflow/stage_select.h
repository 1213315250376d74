// The stage-select scene (scene 3) and its record.
#pragma once

#include <cstdint>

#include "engine/graphic_cache.h"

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
  // 0 map, 2 options overlay; 1, 3, 4, 5, 6 and 9 belong to screens nothing enters.
  int SubState = 0;
  int DebugWorld = 1;
  int DebugStage = 1;
  int DebugRow = 0;

  // Set-up of a visit: finishes the wipe, rebuilds the map, counts the cleared stages, runs the unlock pass
  // and the music.
  void Init();
  // Rebuilds the select map's objects from "stage/0_<SelectMapNo>.dsm"; an unreadable file leaves it empty.
  void LoadSelectMap();
};

extern stStageSelectState g_StageSelect;
// The stage-select images, queued by whoever hands over to the scene.
extern Tarvo::Resource::AsyncLoadResourceList g_StageSelectLoadList;
// The world and stage to play; they name the stage file and index the save record.
extern int g_CurrentWorld;
extern int g_CurrentStage;
// The world and stage the game starts on: 1-1.
void ResetCurrentStage();

// The scene's frame; it ends with DrawStageSelect.
void UpdateStageSelect();
void DrawStageSelect();
// Leaves for the puzzle stage with g_CurrentWorld and g_CurrentStage: effects off, scene 5, the wipe's
// frame 0, the stage (re)started.
void StartSelectedStage();
// Raises the unlock counters of the select map's worlds and activates the markers the cleared count opens.
void RunUnlockPass();
