// One call that returns every subsystem of the game library to its start values, for tests that run the
// shell, the frame pump or a scene. Each subsystem's reset touches only its own file's state; the talk
// manager, which the game keeps for the process, is destroyed.
#pragma once

#include "advtalk/ADVManager.h"
#include "advtalk/draw/IDrawEffectObject.h"
#include "engine/async_loader.h"
#include "engine/dot_tables.h"
#include "engine/engine_reset.h"
#include "engine/graphic_cache.h"
#include "engine/startup_loads.h"
#include "engine/wipe.h"
#include "gameflow/cShopManager.h"
#include "gameflow/game_state.h"
#include "gameflow/key_map.h"
#include "gameflow/title_scene.h"
#include "records/player.h"
#include "records/save_data.h"
#include "shell/app_shell.h"
#include "shell/input_replay_player.h"
#include "shell/update_check.h"
#include "stageworld/character_manager.h"

namespace testsupport {

inline void ResetGameState() {
  // The talk manager is made at its first use and kept for the process; a game the next test starts makes its
  // own, as a new process would, rather than finding one with no layer whose pictures and fonts belong to a
  // kit that was shut down.
  delete g_ADVManager;
  g_ADVManager = nullptr;
  ResetShellState();
  ResetTitleState();  // before the image sets: its list's releases reach into them
  ReleaseStartupImageSets();  // the same
  ResetEngineGlobals();
  ResetSceneGlobals();
  ResetAsyncLoaders();
  ResetInputReplay();
  ResetKeyMapState();
  InitShopManager();
  ResetSaveState();
  ResetUpdateCheckState();
  ResetDotTables();
  ResetPlayerState();
  ResetStageWorld();
  ResetDrawEffectState();
  ResetWipe();
  ResetTalkState();
  // Last, after everything that gives its images back through it: an entry left names a handle of a kit that
  // is shut down with the test, or a failed load (kept for its path), which a later test's folder may have.
  ClearGraphicCache();
}

}  // namespace testsupport
