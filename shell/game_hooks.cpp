// The engine knows no game, so where it must reach one, the game hands it a function: this table lists
// every such reach, with the floor it reaches. None is part of a subsystem's state, so no reset clears it.
// Every program installs them as the last of its start values (SetProgramStartValues).
#include "shell/game_hooks.h"

#include "engine/engine_reset.h"
#include "engine/frame_pump.h"
#include "engine/input.h"
#include "engine/wipe.h"
#include "gameflow/game_state.h"
#include "records/save_data.h"
#include "shell/input_replay_player.h"
#include "stageworld/character_manager.h"

namespace {

using HookInstaller = void (*)();

constexpr HookInstaller kGameHooks[] = {
    // The wipe's motes and risers are effect records of the stage world's pools.
    [] { SetWipeEffectSpawner(SpawnWipeEffect); },
    // The mouse maps from the window size the player chose, which the settings record holds.
    [] { SetConfiguredWindowSize(&g_GlobalSaveData.ScreenWidth, &g_GlobalSaveData.ScreenHeight); },
    // A replay's turn runs first in each frame pump, so its events are in before the kit is read; it does
    // nothing while no replay runs.
    [] { SetFramePumpFirstStep(StepInputReplay); },
};

}  // namespace

void InstallGameHooks() {
  for (HookInstaller install : kGameHooks) install();
}

void SetProgramStartValues(ProgramStart start) {
  ResetEngineGlobals();
  if (start == ProgramStart::kGame) InitGameState();
  else ResetSceneGlobals();
  InstallGameHooks();
}
