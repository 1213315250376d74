// The first-clear recording played in process through the real start-up and main loop (kit headless), with
// the music sampled turn by turn: stage select keeps the title's layers and makes layer 1 heard, the stage
// opens its track once and a restart keeps it, and stage select after the stage opens the layers again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame_pump.h"
#include "engine/sound_player.h"
#include "kit/testing/audio.h"
#include "kit/testing/handles.h"
#include "kit/testing/sound_log.h"
#include "records/bgm.h"
#include "records/save_data.h"
#include "shell/app_shell.h"
#include "shell/input_replay_player.h"
#include "support/replayed_game.h"

namespace {

namespace kt = kit::testing;
using SoundPlayer::CSoundPlayer;

using testsupport::ReplayedGame;
using testsupport::ScopedEnv;

// Plays of a music file from the top, however the path was spelled to the kit.
int TrackStarts(const std::string& file) {
  int count = 0;
  for (const std::string& path : kt::SoundLog())
    if (path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0) ++count;
  return count;
}

bool Plays(CSoundPlayer* p) { return p && p->GetState() == 1 && kt::SoundPlaying(p->Handle()) == 1; }

std::vector<int> LayerHandles() {
  std::vector<int> handles;
  for (const CSoundPlayer* layer : g_BgmLayers) handles.push_back(layer->Handle());
  return handles;
}

// Stage select's music as heard: the two layers playing, layer 1 at the music volume, layer 0 silent.
void ExpectStageSelectLayersHeard() {
  ASSERT_EQ(g_BgmLayers.size(), 2u);
  EXPECT_EQ(g_BgmPlayer, nullptr);
  EXPECT_TRUE(Plays(g_BgmLayers[0]) && Plays(g_BgmLayers[1]));
  EXPECT_EQ(g_BgmLayerIndex, 1);
  EXPECT_EQ(kt::SoundVolume(g_BgmLayers[0]->Handle()), 0);
  EXPECT_GT(kt::SoundVolume(g_BgmLayers[1]->Handle()), 0);
}

TEST_F(ReplayedGame, FirstClearKeepsTheMusicAsTheScenesHandOver) {
  const ScopedEnv headless("QUILLMOOR_HEADLESS", "1");
  const ScopedEnv input("QUILLMOOR_INPUT", QUILLMOOR_GOLDEN_DATA "/replay/run1_first_clear.txt");
  ASSERT_TRUE(StartGame());
  ASSERT_TRUE(InputReplayActive()) << Log();

  std::vector<int> titleLayers;
  std::vector<const void*> titleIdentities;
  int selectVisits = 0, previousScene = -1, stageTrack = 0, stageTurns = 0, restartsSeen = 0;
  int startsAtStageEntry = 0;
  std::vector<int> secondVisitLayers;
  while (UpdateFrame()) {
    const int scene = g_Scene;  // the scene this turn runs
    const int stageStarts = g_GlobalSaveData.StageStarts;
    RunMainLoopTurn();
    const bool entered = scene != previousScene;
    previousScene = scene;
    if (scene == kSceneTitle && titleLayers.empty() && g_BgmLayers.size() == 2) {
      titleLayers = LayerHandles();
      for (int handle : titleLayers) titleIdentities.push_back(kt::HandleIdentity(handle));
      EXPECT_EQ(TrackStarts("BGM/title.ogg"), 1);
      EXPECT_EQ(TrackStarts("BGM/stageselect.ogg"), 1);
    }
    if (scene == kSceneStageSelect && entered && ++selectVisits == 1) {
      SCOPED_TRACE("first stage-select frame");
      ASSERT_EQ(titleLayers.size(), 2u) << "the title never played its layers";
      EXPECT_EQ(LayerHandles(), titleLayers);
      for (size_t i = 0; i < titleLayers.size() && i < g_BgmLayers.size(); ++i)
        EXPECT_EQ(kt::HandleIdentity(g_BgmLayers[i]->Handle()), titleIdentities[i]);
      EXPECT_EQ(TrackStarts("BGM/title.ogg"), 1) << "no stream opened";
      EXPECT_EQ(TrackStarts("BGM/stageselect.ogg"), 1) << "no stream opened";
      ExpectStageSelectLayersHeard();
    }
    // The stage's last turn ends in stage select's set-up, which changes the music; it counts as stage select.
    if (scene == kScenePuzzleStage && g_Scene == kScenePuzzleStage) {
      ++stageTurns;
      if (stageTurns > 1 && g_GlobalSaveData.StageStarts != stageStarts) ++restartsSeen;
      if (entered) {
        startsAtStageEntry = TrackStarts("BGM/stage.ogg");
        ASSERT_NE(g_BgmPlayer, nullptr);
        stageTrack = g_BgmPlayer->Handle();
        EXPECT_TRUE(g_BgmLayers.empty());
      }
      ASSERT_NE(g_BgmPlayer, nullptr) << "frame " << InputReplayFrame();
      EXPECT_EQ(g_BgmPlayer->Handle(), stageTrack) << "frame " << InputReplayFrame();
      EXPECT_TRUE(Plays(g_BgmPlayer)) << "frame " << InputReplayFrame();
    }
    if (scene == kSceneStageSelect && entered && selectVisits == 2) {
      SCOPED_TRACE("stage select after the stage");
      EXPECT_EQ(TrackStarts("BGM/title.ogg"), 2) << "the layers are opened once";
      EXPECT_EQ(TrackStarts("BGM/stageselect.ogg"), 2) << "the layers are opened once";
      secondVisitLayers = LayerHandles();
      ExpectStageSelectLayersHeard();
    }
    if (HasFailure()) break;
  }
  EXPECT_EQ(selectVisits, 2) << Log();
  EXPECT_GT(stageTurns, 0);
  EXPECT_EQ(restartsSeen, 1) << "the recording restarts the stage once";
  EXPECT_EQ(startsAtStageEntry, 1);
  EXPECT_EQ(TrackStarts("BGM/stage.ogg"), 1) << "the stage's track is opened once, the restart keeps it";
  EXPECT_EQ(TrackStarts("BGM/title.ogg"), 2);
  EXPECT_EQ(LayerHandles(), secondVisitLayers) << "stage select keeps its layers until the run ends";
  ShutDownGame();
}

}  // namespace
