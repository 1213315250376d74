// The demo puzzles played as a player plays them: the game started from the built game folder, stage select
// entered as the title does, each stage started from there and played through the real frame. By its
// solution file each must clear within its budget, and the leaving click must bring back stage select with
// the clear counted and written to save.dat. From the second stage on, pressing start alone must not clear.
//
// The window is small: the scenes queue and draw every frame as in the game, but the software renderer
// fills few pixels, so a whole stage runs in well under a second.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/file_mount.h"
#include "engine/game_folders.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "kit/dx_file.h"
#include "records/player.h"
#include "records/save_data.h"
#include "shell/startup.h"
#include "stageworld/character_manager.h"
#include "stageworld/objects/NormalKarakuriRobo.h"
#include "stageworld/stage_play_state.h"
#include "support/main_loop_fixture.h"
#include "support/solution_player.h"
#include "support/state_call_draw.h"
#include "support/temp_folder.h"

namespace {

constexpr int kDemoStages = 14;
// Frames a stage may take after its last input: a run of a minute at 60 frames a second.
constexpr int kRunBudget = 60 * 60;
// Frames the leaving click may take to reach stage select (the wipe and the sub-state-8 timer).
constexpr int kLeaveBudget = 200;
// The window the headless game draws into (the input is scaled to it as the game scales the mouse).
constexpr int kWindowWidth = 192, kWindowHeight = 108;

std::string SolutionText(int stage) {
  std::ifstream in(std::filesystem::path(QUILLMOOR_STAGE_SOURCES) / ("1_" + std::to_string(stage) + ".solution"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a run is made of at one frame, timers capped at a value above every wait a piece or Ottilie counts
// (the longest is Ottilie's 600 frames), so a timer that only keeps growing does not hide a repeat.
// Two equal arrangements at two frames of a run mean the run repeats from there for ever, since the run
// takes no input and draws on no random numbers.
std::vector<float> Arrangement() {
  constexpr int kTimerCap = 601;
  std::vector<float> a{static_cast<float>(g_OnigiriRemaining), static_cast<float>(g_StagePlaySubState)};
  for (const auto& owned : cCharacterManagerObj.StageObjects) {
    const cEnemyObjectBase& o = *owned;
    if (o.RemovalFlag) continue;
    a.insert(a.end(), {static_cast<float>(o.KindNumber), o.Position.x, o.Position.y, o.DrawPosition.x,
                       o.DrawPosition.y, static_cast<float>(o.State), static_cast<float>(o.RunState),
                       static_cast<float>(o.FragileState), static_cast<float>(o.CarriedCount),
                       static_cast<float>(o.DrawAngle), static_cast<float>(std::min(o.FrameTimer, kTimerCap)),
                       static_cast<float>(std::min(o.AnimationCounter, kTimerCap)), static_cast<float>(o.Alpha),
                       o.DrawOffsetY, o.Speed, o.VerticalSpeed});
    if (const auto* robot = dynamic_cast<const NormalKarakuriRobo*>(&o))
      a.insert(a.end(), {static_cast<float>(robot->PushCounter), static_cast<float>(robot->PushDirection),
                         static_cast<float>(robot->RobotAlpha), robot->JumpVelocity,
                         static_cast<float>(robot->JumpCountdown)});
  }
  return a;
}

class DemoPlaythrough : public testsupport::HeadlessMainLoop, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    HeadlessMainLoop::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(QUILLMOOR_GAME_DIR);
    // What the start-up sets before the engine: the data archive, the screen, the save folder.
    SetMountSlot(15, u"data", u"data.bin");
    g_ImageSetCount = 280;
    g_VirtualWidth = 1920;
    g_VirtualHeight = 1080;
    ApplyScreenModeForDesktop(1920, 1080);
    g_GlobalSaveData.ScreenWidth = kWindowWidth;
    g_GlobalSaveData.ScreenHeight = kWindowHeight;
    SetScreenSize(kWindowWidth, kWindowHeight);
    std::filesystem::create_directories(folder_.Path() + "/save");
    g_SaveFolder = folder_.WidePath() + u"/save/";
    kit::testing::UseManualClock(0, 1);
    // The player as a program start has it, whatever an earlier test in this process made of it.
    g_Player = cPlayer{};
    ASSERT_TRUE(InitEngine());
    // The engine moves to the executable's folder (the test binary's); the game folder is mounted anew.
    std::filesystem::current_path(QUILLMOOR_GAME_DIR);
    g_BaseDir = DxDefaultGetCurrentDirectory();
    DestroyMounts();
    MountSlot(15);
    SetUpGame();
    g_TargetFps = 0;  // no pacing: the frames follow each other at once
    g_MainLoopRunning = 1;
    g_TitleState.FrameCounter = 60;
    EnterStageSelectFromTitle();
    ASSERT_EQ(g_Scene, kSceneStageSelect);
    for (int i = 0; i < 600 && !g_StageSelect.Ready; ++i) Idle(1);
    ASSERT_TRUE(g_StageSelect.Ready);
    StartStage(GetParam());
  }
  void TearDown() override {
    HeadlessMainLoop::TearDown();
    std::filesystem::current_path(previous_);
  }

  static void Idle(int frames) {
    for (int i = 0; i < frames; ++i) Play({{1500, 500}, false});
  }
  static void Play(const testsupport::SolutionFrame& frame) { ASSERT_TRUE(testsupport::PlaySolutionFrames({frame})); }
  static std::vector<testsupport::SolutionFrame> Frames(const std::string& text) {
    std::vector<testsupport::SolutionFrame> frames;
    std::string error;
    EXPECT_TRUE(testsupport::SolutionToFrames(text, frames, error)) << error;
    return frames;
  }

  // Starts a stage as a marker click does and runs until its edit mode takes input.
  static void StartStage(int stage) {
    g_CurrentWorld = 1;
    g_CurrentStage = stage;
    StartSelectedStage();
    for (int i = 0; i < 600 && g_StagePlaySubState != kStageEdit; ++i) Idle(1);
    ASSERT_EQ(g_Scene, kScenePuzzleStage);
    ASSERT_EQ(g_StagePlaySubState, kStageEdit);
    Idle(2);
  }

  testsupport::TempFolder folder_;
  std::filesystem::path previous_;
};

TEST_P(DemoPlaythrough, SolutionClearsAndTheLeavingClickSavesTheClear) {
  const int stage = GetParam();
  const int cleared = g_StageSelect.ClearedCount;
  ASSERT_GE(g_OnigiriRemaining, 1);
  ASSERT_TRUE(testsupport::PlaySolutionFrames(Frames(SolutionText(stage))));
  for (int i = 0; i < kRunBudget && g_StagePlaySubState == kStageRunning; ++i) Idle(1);
  ASSERT_EQ(g_StagePlaySubState, kStageClear) << "no clear within the budget";
  EXPECT_EQ(g_OnigiriRemaining, 0);

  Idle(100);  // the clear picture comes in; a click now leaves
  Play({{1500, 500}, true});
  for (int i = 0; i < kLeaveBudget && g_Scene != kSceneStageSelect; ++i) Idle(1);
  ASSERT_EQ(g_Scene, kSceneStageSelect);
  EXPECT_EQ(g_SaveData.ClearCounts[g_SaveData.CurrentSlot][1][stage], 1);
  EXPECT_EQ(g_StageSelect.ClearedCount, cleared + 1);

  // What was written is what a fresh start reads back.
  const stSaveData inMemory = g_SaveData;
  g_SaveData = stSaveData{};
  g_SaveData.Load();
  EXPECT_EQ(g_SaveData.ClearCounts[inMemory.CurrentSlot][1][stage], 1) << "the clear is not in save.dat";
}

// The run after start alone ends, or comes back to an arrangement it had before, or outlasts the budget,
// without a clear. The first stage is meant to clear this way.
TEST_P(DemoPlaythrough, StartAloneClearsOnlyTheFirstStage) {
  const int stage = GetParam();
  ASSERT_TRUE(testsupport::PlaySolutionFrames(Frames("start\n")));
  std::map<std::vector<float>, int> seen;
  int frame = 0;
  bool repeated = false;
  for (; frame < kRunBudget && g_StagePlaySubState == kStageRunning && !repeated; ++frame) {
    Idle(1);
    repeated = !seen.emplace(Arrangement(), frame).second;
  }
  if (stage == 1) {
    EXPECT_EQ(g_StagePlaySubState, kStageClear);
    return;
  }
  EXPECT_NE(g_StagePlaySubState, kStageClear) << "cleared by start alone after " << frame << " frames";
  EXPECT_GT(frame, 1) << "the run never started";
}

// The frames of a stage's solved run, drawn again from their queues: the sprite records give the pixels and
// the draw log the state calls gave.
TEST_P(DemoPlaythrough, RunDrawsTheSameThroughSpriteRecords) {
  const int stage = GetParam();
  testsupport::state_calls::ExpectRecordsDrawAsStateCalls();
  ASSERT_TRUE(testsupport::PlaySolutionFrames(Frames(SolutionText(stage))));
  for (int i = 0; i < kRunBudget && g_StagePlaySubState == kStageRunning; ++i) {
    Idle(1);
    if (i % 15 == 0) {
      SCOPED_TRACE("run frame " + std::to_string(i));
      testsupport::state_calls::ExpectRecordsDrawAsStateCalls();
    }
  }
  Idle(30);
  SCOPED_TRACE("clear");
  testsupport::state_calls::ExpectRecordsDrawAsStateCalls();
}

INSTANTIATE_TEST_SUITE_P(Stages, DemoPlaythrough, ::testing::Range(1, kDemoStages + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Stage1_" + std::to_string(info.param); });

}  // namespace
