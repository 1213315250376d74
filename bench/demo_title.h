// The title as the game sets it up over the demo content, headless at 1920x1080 with its images loaded,
// for benchmarks of the title and of the scenes entered from it. The process works in the data folder.
#pragma once

#include <unistd.h>

#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "gameflow/title_scene.h"
#include "kit/dx_system.h"
#include "kit/testing/handles.h"
#include "kit/testing/headless.h"
#include "records/save_data.h"
#include "stageworld/character_manager.h"

inline bool StartDemoTitle() {
  if (chdir(QUILLMOOR_GAME_DATA) != 0) return false;
  ResetSceneFrameState();
  kit::testing::EnableHeadless();
  DxSetVSync(0);
  if (DxSetScreenMode(1920, 1080, 32, 60) != 0 || DxInit() != 0) return false;
  ApplyScreenScaling(-1);
  g_ImageSetCount = 138;
  InitImageSets();
  InitObjectPools();
  g_SoundEnabled = 1;
  CreateGameSoundGroups();
  g_GlobalSaveData.ScreenWidth = 1920;
  g_GlobalSaveData.ScreenHeight = 1080;
  g_Scene = kSceneTitle;
  LoadTitleResources();
  g_TitleState.Init();
  kit::testing::FinishPendingLoads();
  return true;
}
