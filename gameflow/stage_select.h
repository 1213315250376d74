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

  // Entering stage select: the record's start values for a new visit.
  void Init();
};

extern stStageSelectState g_StageSelect;
// The stage-select images, queued by whoever hands over to the scene.
extern Tarvo::Resource::AsyncLoadResourceList g_StageSelectLoadList;
// The world and stage to play; they name the stage file and index the save record.
extern int g_CurrentWorld;
extern int g_CurrentStage;

void UpdateStageSelect();
