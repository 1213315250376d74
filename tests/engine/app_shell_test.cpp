// The main loop's play-time counters and scene switch, quitting, and the order of the shutdown.
#include "engine/app_shell.h"

#include <gtest/gtest.h>

#include "engine/frame_pump.h"
#include "engine/startup.h"
#include "gameflow/save_data.h"
#include "support/game_state.h"

namespace {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetGameState();  // no save folder: the shutdown's saves write nothing
  }
  void TearDown() override { testsupport::ResetGameState(); }
};

// A scene number the switch has no case for: the turn pumps and samples and draws nothing.
constexpr int kSceneWithoutCase = 4;

// Runs main-loop turns in a scene that draws nothing, so only the counters move.
void RunTurns(int scene, int turns) {
  for (int i = 0; i < turns; ++i) {
    g_Scene = scene;
    RunMainLoopTurn();
  }
}

}  // namespace

TEST_F(ShellTest, PlayTimeCounters) {
  struct Case { const char* name; int scene; int frames; int total; int slot; };
  const Case kCases[] = {
      {"59 frames are not a second", kSceneWithoutCase, 59, 0, 0},
      {"60 frames are one second", kSceneWithoutCase, 60, 1, 0},
      {"stage select counts for the slot", kSceneStageSelect, 120, 2, 2},
      {"the puzzle stage counts for the slot", kScenePuzzleStage, 60, 1, 1},
      {"other scenes count only the total", kSceneWithoutCase, 180, 3, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::ResetGameState();
    RunTurns(c.scene, c.frames);
    EXPECT_EQ(g_GlobalSaveData.TotalPlaySeconds, c.total);
    EXPECT_EQ(g_SaveData.PlaySeconds[0], c.slot);
  }
}

TEST_F(ShellTest, PlayTimeStopsAtTheCap) {
  g_GlobalSaveData.TotalPlaySeconds = kMaxPlaySeconds - 1;
  g_SaveData.PlaySeconds[0] = kMaxPlaySeconds - 1;
  RunTurns(kScenePuzzleStage, 180);
  EXPECT_EQ(g_GlobalSaveData.TotalPlaySeconds, kMaxPlaySeconds);
  EXPECT_EQ(g_SaveData.PlaySeconds[0], kMaxPlaySeconds);
  EXPECT_EQ(g_SaveData.PlaySeconds[1], 0);
}

TEST_F(ShellTest, QuitRequestedInsideASceneEndsTheLoopAtTheNextPump) {
  g_QuitRequested = 1;
  EXPECT_FALSE(UpdateFrame());
  EXPECT_EQ(g_FrameCount, 0u);  // nothing of the frame ran
}

// The names come from the rows that run the steps, so this is the order that really ran.
TEST_F(ShellTest, ShutdownOrder) {
  SetShellStepRecording(true);
  ShutDownGame();
  g_EngineReady = 1;
  g_SoundEnabled = 1;
  g_BaseDir = u"/base";
  TearDownEngine();
  const std::vector<std::string> expected = {
      "SaveGlobalSaveData", "SaveData::Save", "FinishTitleImageList", "ReleaseImageSets",
      "ReleaseMainEffectRing", "ReleaseGameSounds", "ADVManager::Release", "DeleteFonts0And2",
      "DestroyObjectWorld", "PollBackgroundTask", "SoundOff", "SaveAchievements", "DeleteAllFonts",
      "ClearDrawQueue", "ReleaseAllImageSets", "ClearBaseDir", "DestroyMounts", "DxShutdown",
      "DestroyBgmLayerList", "EngineNotReady"};
  EXPECT_EQ(RecordedShellSteps(), expected);
  EXPECT_EQ(g_EngineReady, 0);
  EXPECT_EQ(g_SoundEnabled, 0);
  EXPECT_TRUE(g_BaseDir.empty());
}

TEST_F(ShellTest, TeardownDoesNothingWithoutTheEngine) {
  SetShellStepRecording(true);
  TearDownEngine();
  EXPECT_TRUE(RecordedShellSteps().empty());
}
