// A headless title at 1920x1080 over the demo content: the title's images and the shared effect players
// loaded, the sound groups made, player 1 on the keyboard, and main-loop turns on the manual clock driven by
// injected input. The kit's sound log counts the effects played.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "engine/input.h"
#include "engine/sound_player.h"
#include "gameflow/key_map.h"
#include "gameflow/options_overlay.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/clock.h"
#include "kit/testing/handles.h"
#include "kit/testing/headless.h"
#include "kit/testing/input.h"
#include "kit/testing/sound_log.h"
#include "records/bgm.h"
#include "records/portrait_decoration.h"
#include "records/save_data.h"
#include "records/shared_sounds.h"
#include "shell/app_shell.h"
#include "stageworld/stage_background.h"
#include "stageworld/stage_play_state.h"
#include "support/game_state.h"

namespace titletest {

namespace kt = kit::testing;

inline void ResetTitleAndFriends() {
  testsupport::ResetGameState();
  ResetTitleState();
  ResetOptionsOverlay();
  ResetBgm();
  ResetPortraitDecoration();
  ResetStageBackground();
  g_StageSelectLoadList.Abandon();
  g_StageSelect = stStageSelectState{};
  InitStagePlayState();
}

class TitleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DxShutdown();
    kt::EnableHeadless();
    ResetTitleAndFriends();
    kt::ResetInput();
    kt::UseManualClock(1'000'000'000, 0);
    char* here = getcwd(nullptr, 0);
    oldDir_ = here ? here : ".";
    free(here);
    ASSERT_EQ(chdir(QUILLMOOR_GAME_DATA), 0);
    ASSERT_EQ(DxSetScreenMode(1920, 1080, 32, 60), 0);
    ASSERT_EQ(DxInit(), 0);
    g_ImageSetCount = 138;
    InitImageSets();
    g_SoundEnabled = 1;
    CreateGameSoundGroups();
    ResetKeyBindings();
    g_GlobalSaveData.ScreenWidth = 1920;
    g_GlobalSaveData.ScreenHeight = 1080;
    SeedRandom(7);
    g_Scene = kSceneTitle;
    LoadTitleResources();
    g_TitleState.Init();
    kt::FinishPendingLoads();
    kt::StartSoundLog();
  }
  void TearDown() override {
    kt::StopSoundLog();
    ReleaseGameSounds();
    ResetTitleAndFriends();
    g_EngineReady = 0;
    DxShutdown();
    g_SoundEnabled = 0;
    kt::StopLoadWorkers();
    kt::UseRealClock();
    kt::ResetInput();
    kt::SetDesktopSize(1920, 1080);
    EXPECT_EQ(chdir(oldDir_.c_str()), 0);
  }

  // One main-loop turn: the pump (which reads the injected input), then the loop's own step.
  static void Turn() {
    ASSERT_TRUE(UpdateFrame());
    RunMainLoopTurn();
  }
  static void Turns(int count) {
    for (int i = 0; i < count; ++i) Turn();
  }
  // The mouse at a point of the virtual screen (the window is 1920x1080, so window pixels are the same).
  static void MouseAt(int x, int y) { kt::SetMousePosition(x, y); }
  // A left click: pressed on this turn, released on the next.
  static void ClickTurn() {
    kt::SetMouseButtons(1);
    Turn();
    kt::SetMouseButtons(0);
  }
  // Plays of a shared effect player, counted by its file in the kit's log (the cursor and the cancel
  // players share one file).
  static int Played(SoundPlayer::CSoundPlayer* player) {
    if (player == g_SeDecide) return kt::SoundLogCount("SE/titledecide.wav");
    if (player == g_SeCursor || player == g_SeCancel) return kt::SoundLogCount("SE/titlefocus.wav");
    ADD_FAILURE() << "no file known for this player";
    return -1;
  }

  std::string oldDir_;
};

// The queued sprites of the last frame drawn from one image set.
inline std::vector<stDrawCommand> CommandsOfSet(int set) {
  std::vector<stDrawCommand> found;
  for (const stDrawCommand& command : g_DrawQueue)
    if (command.ImageSet == &g_ImageSets[set]) found.push_back(command);
  return found;
}

}  // namespace titletest
