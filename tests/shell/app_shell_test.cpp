// The main loop's play-time counters and scene switch, quitting, starts that fail (the kit refuses, the data
// is missing), and the order of the shutdown.
#include "shell/app_shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/file_mount.h"
#include "engine/frame_pump.h"
#include "kit/dx_log.h"
#include "kit/testing/headless.h"
#include "kit/testing/process.h"
#include "records/save_data.h"
#include "support/game_state.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"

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

// Where a step ran in the recorded run; -1 when it did not.
int StepAt(const std::vector<std::string>& steps, const std::string& name) {
  const auto it = std::find(steps.begin(), steps.end(), name);
  return it == steps.end() ? -1 : static_cast<int>(it - steps.begin());
}

bool IsSave(const std::string& step) { return step.rfind("Save", 0) == 0; }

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

// The names come from the rows that run the steps, so this is the order that really ran. The rules, rather
// than the whole list: every save runs, the game's saves before anything it loaded goes, the kit last
// (after it only steps that make no kit call), each step once, and the pairs whose order something relies on.
TEST_F(ShellTest, ShutdownOrder) {
  SetShellStepRecording(true);
  ShutDownGame();
  const std::vector<std::string> shutDown = RecordedShellSteps();
  g_EngineReady = 1;
  g_SoundEnabled = 1;
  g_BaseDir = u"/base";
  TearDownEngine();
  const std::vector<std::string>& steps = RecordedShellSteps();

  for (const char* save : {"SaveGlobalSaveData", "SaveData::Save", "SaveAchievements"})
    EXPECT_GE(StepAt(steps, save), 0) << save;
  const auto firstRelease = std::find_if_not(shutDown.begin(), shutDown.end(), IsSave);
  EXPECT_TRUE(std::none_of(firstRelease, shutDown.end(), IsSave)) << "a save of the game after a release";

  const int kit = StepAt(steps, "DxShutdown");
  ASSERT_GE(kit, 0);
  EXPECT_EQ(std::vector<std::string>(steps.begin() + kit + 1, steps.end()),
            (std::vector<std::string>{"DestroyBgmLayerList", "EngineNotReady"}));

  EXPECT_EQ(std::set<std::string>(steps.begin(), steps.end()).size(), steps.size());

  struct Pair { const char* first; const char* then; const char* why; };
  const Pair kPairs[] = {
      {"FinishTitleImageList", "ReleaseImageSets", "the title's load list releases into the image sets"},
      {"ReleaseBgm", "DestroyBgmLayerList", "the layer list is freed without a kit call only once released"},
  };
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(p.why);
    EXPECT_GE(StepAt(steps, p.first), 0) << p.first;
    EXPECT_LT(StepAt(steps, p.first), StepAt(steps, p.then)) << p.first << " before " << p.then;
  }
  EXPECT_EQ(g_EngineReady, 0);
  EXPECT_EQ(g_SoundEnabled, 0);
  EXPECT_TRUE(g_BaseDir.empty());
}

TEST_F(ShellTest, TeardownDoesNothingWithoutTheEngine) {
  SetShellStepRecording(true);
  TearDownEngine();
  EXPECT_TRUE(RecordedShellSteps().empty());
}

// A start that fails exits 1 and writes nothing. Without its data the game ends before the kit is started
// (no window opens): the armed refusal of the kit is never reached.
TEST(ShellStart, FailedStartsWriteNothing) {
  struct Case {
    const char* name;
    bool data;
    const char* logged;
    bool kitStarted;
  };
  const Case kCases[] = {
      {"the kit refuses to start", true, "The graphics kit could not start; the program ends.", true},
      {"no data beside the game", false,
       "The game's data cannot be read: no data archive or folder was found (data_ps4.bin, data_ps4/, data2.bin, "
       "data2/, data.bin, data/); the program ends.",
       false},
  };
  const std::filesystem::path oldDir = std::filesystem::current_path();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::ResetGameState();
    testsupport::TempFolder folder;
    if (c.data) {
      for (const char* file : {"data/font.lfw", "data/img/dot.bin", "data/img/system/loading.png"})
        folder.Write(file, "a start-up file");
    }
    kit::testing::SetExecutablePath(folder.WideFile("quillmoor"));
    kit::testing::EnableHeadless();
    kit::testing::FailNextInit(true);
    SetShellStepRecording(true);
    testsupport::StdoutCapture standardError(2);
    EXPECT_EQ(ApplicationMain(), 1);
    const std::string told = standardError.Text();
    EXPECT_EQ(g_EngineReady, 0);
    EXPECT_TRUE(g_Mounts.empty());
    // Neither save file, nor any other step of the shutdown or teardown, ran.
    EXPECT_TRUE(RecordedShellSteps().empty());
    const std::string log = folder.Read("save/Log.txt");
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    // Whoever started the program reads standard error first: the line that ends it is there too, once.
    const size_t toldAt = told.find(c.logged);
    EXPECT_NE(toldAt, std::string::npos) << told;
    EXPECT_EQ(told.find(c.logged, toldAt + 1), std::string::npos) << told;
    EXPECT_EQ(log.find("DxInit:") != std::string::npos, c.kitStarted) << log;
    kit::testing::FailNextInit(false);
    SetShellStepRecording(false);
    DxSetLogFolder(nullptr);
    kit::testing::ClearProcessOverrides();
    std::filesystem::current_path(oldDir);
  }
  testsupport::ResetGameState();
}
