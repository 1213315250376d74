// The game state at program start, in its fixed order: a later step never reads an earlier one's result,
// except that the save defaults undo the shop purchase the stage-play set-up marks.
#include "gameflow/game_state.h"

#include "gameflow/cShopManager.h"
#include "gameflow/key_map.h"
#include "gameflow/options_overlay.h"
#include "gameflow/stage_select.h"
#include "gameflow/talk_viewer.h"
#include "gameflow/title_list.h"
#include "gameflow/title_scene.h"
#include "records/bgm.h"
#include "records/player.h"
#include "records/portrait_decoration.h"
#include "records/save_data.h"
#include "stageworld/stage_background.h"
#include "stageworld/stage_loader.h"
#include "stageworld/stage_play_state.h"

void ResetSceneGlobals() {
  ResetTalkViewer();
  ResetOptionsOverlay();
  ResetTitleListScreen();
  ResetPortraitDecoration();
  ResetStageBackground();
  ResetBgm();
  ResetCurrentStage();
}

void InitGameState() {
  ResetSceneGlobals();
  InitKeyConfigScreen();
  InitStagePlayState();
  // The bounds start as the visible area, so movers that test them before a stage with a main map has
  // loaded see a whole screen, not 0.
  g_StageBoundX = static_cast<int>(g_ViewWidth);
  g_StageBoundY = static_cast<int>(g_ViewHeight);
  ConstructPlayerGlobal();
  InitSaveDataDefaults();
  g_GlobalSaveData.SetDefaults();
  InitResultSaveData();
  InitShopManager();
  g_TitleState = stTitleState{};
  g_StageSelect = stStageSelectState{};
}
