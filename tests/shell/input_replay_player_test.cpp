// The replay player in process, through the real pump and main-loop turn: events reach SampleInput on their
// frame, `wait scene` holds the frame count, `quit` and a malformed file end the run at the pump, the clock
// moves exactly one 60th of a second a turn, and virtual-screen pixels map into the window and back.
#include "shell/input_replay_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/async_loader.h"
#include "engine/frame_pump.h"
#include "engine/input.h"
#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/clock.h"
#include "kit/testing/headless.h"
#include "kit/testing/input.h"
#include "records/player.h"
#include "records/save_data.h"
#include "shell/app_shell.h"
#include "stageworld/stage_play_state.h"
#include "support/game_state.h"
#include "support/main_loop_fixture.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"

namespace {

namespace kt = kit::testing;

// A scene number the switch has no case for: the turn pumps and samples and draws nothing.
constexpr int kSceneWithoutCase = 4;

// The game set up as it starts, in a scene that draws nothing unless a test picks another.
class ReplayPlayer : public testsupport::HeadlessMainLoop {
 protected:
  void SetUp() override {
    HeadlessMainLoop::SetUp();
    ASSERT_TRUE(InitEngine());
    SetUpGame();
    g_MainLoopRunning = 1;
    g_Scene = kSceneWithoutCase;
  }
};

TEST_F(ReplayPlayer, EventsOfFrameFAreSampledOnTurnF) {
  ASSERT_TRUE(StartInputReplay(
      "1 mouse 480 270\n"
      "3 key z down\n"
      "4 key z up\n"
      "5 button left down\n"
      "6 button left up\n"));
  Turn();
  EXPECT_EQ(InputReplayFrame(), 1);
  EXPECT_FLOAT_EQ(g_MouseVirtualX, 480.0f);
  EXPECT_FLOAT_EQ(g_MouseVirtualY, 270.0f);
  Turn();
  EXPECT_EQ(g_ButtonEdges[0].Pressed & kButtonDecide, 0u);
  Turn();
  EXPECT_TRUE(g_ButtonEdges[0].Pressed & kButtonDecide) << "the key of frame 3 on turn 3";
  Turn();
  EXPECT_TRUE(g_ButtonEdges[0].Released & kButtonDecide);
  EXPECT_EQ(g_MouseHoldFrames[0], 0);
  Turn();
  EXPECT_EQ(g_MouseHoldFrames[0], 1) << "the click of frame 5 on turn 5";
  Turn();
  EXPECT_EQ(g_MouseHoldFrames[0], 0);
  EXPECT_EQ(InputReplayFrame(), 6);
}

// A down and an up in one frame are a tap, read as a click held for that one frame: the game sees on each
// turn what it sees when the up comes a frame later.
TEST_F(ReplayPlayer, DownAndUpInOneFrameReadAsAClickHeldForThatFrame) {
  struct Reading {
    int mouseHold;
    uint32_t pressed, released;
  };
  auto play = [](const char* text) {
    std::vector<Reading> turns;
    EXPECT_TRUE(StartInputReplay(text));
    for (int i = 0; i < 4; ++i) {
      Turn();
      turns.push_back({g_MouseHoldFrames[0], g_ButtonEdges[0].Pressed & kButtonDecide,
                       g_ButtonEdges[0].Released & kButtonDecide});
    }
    return turns;
  };
  const std::vector<Reading> held = play(
      "2 button left down\n2 key z down\n"
      "3 button left up\n3 key z up\n");
  const std::vector<Reading> tapped = play(
      "2 button left down\n2 button left up\n"
      "2 key z down\n2 key z up\n");
  EXPECT_EQ(held[1].mouseHold, 1);
  EXPECT_EQ(held[1].pressed, kButtonDecide);
  EXPECT_EQ(held[2].released, kButtonDecide);
  for (size_t i = 0; i < held.size(); ++i) {
    SCOPED_TRACE("turn " + std::to_string(i + 1));
    EXPECT_EQ(tapped[i].mouseHold, held[i].mouseHold);
    EXPECT_EQ(tapped[i].pressed, held[i].pressed);
    EXPECT_EQ(tapped[i].released, held[i].released);
  }
}

TEST_F(ReplayPlayer, WaitSceneHoldsTheFrameCountAndQuitEndsAtItsPump) {
  ASSERT_TRUE(StartInputReplay(
      "2 wait scene 3\n"
      "2 mouse 100 200\n"
      "4 quit\n"));
  testsupport::StdoutCapture log(2);
  Turn();
  for (int waiting = 0; waiting < 3; ++waiting) {
    Turn();
    EXPECT_EQ(InputReplayFrame(), 1) << "waiting turns are not counted";
    EXPECT_FLOAT_EQ(g_MouseVirtualX, 0.0f) << "events after the wait stay back";
  }
  g_Scene = 7;  // any other scene keeps the wait
  Turn();
  EXPECT_EQ(InputReplayFrame(), 1);
  g_Scene = kSceneStageSelect;
  // Stage select would run its scene; the wait only reads g_Scene, so the turn here is pumped alone.
  ASSERT_TRUE(UpdateFrame());
  EXPECT_EQ(InputReplayFrame(), 2);
  g_Scene = kSceneWithoutCase;
  Turn();
  EXPECT_EQ(InputReplayFrame(), 3);
  EXPECT_FLOAT_EQ(g_MouseVirtualX, 100.0f);
  EXPECT_FALSE(UpdateFrame()) << "quit on frame 4 ends the run at that turn's pump";
  const std::string text = log.Text();
  EXPECT_NE(text.find("replay: frame 1 (turn 1): scene 4"), std::string::npos) << text;
  EXPECT_NE(text.find("replay: frame 1 (turn 5): scene 7"), std::string::npos) << text;
  EXPECT_NE(text.find("replay: frame 2 (turn 6): scene 3"), std::string::npos) << text;
}

// The player line stands the record on a block at its frame; changes of the puzzle stage's sub-state are
// logged with the frame, beside the scene changes, and the sub-state the replay started in is not.
TEST_F(ReplayPlayer, PlayerLinePlacesThePlayerAndSubStateChangesAreLogged) {
  ASSERT_TRUE(StartInputReplay("3 player 1180 480\n"));
  testsupport::StdoutCapture log(2);
  Turn();
  Turn();
  EXPECT_NE(g_Player.PositionX, 1180.0f);
  EXPECT_EQ(g_Player.StandingOnBlock, 0);
  g_StagePlaySubState = kStageTalk;
  Turn();
  EXPECT_EQ(g_Player.PositionX, 1180.0f);
  EXPECT_EQ(g_Player.PositionY, 480.0f);
  EXPECT_EQ(g_Player.StartX, 1180.0f);
  EXPECT_EQ(g_Player.BoxBottom, 480.0f + static_cast<float>(g_Player.HalfHeight));
  EXPECT_EQ(g_Player.PreviousY[3], 480.0f);
  EXPECT_EQ(g_Player.StandingOnBlock, 1);
  g_StagePlaySubState = kStageEdit;
  Turn();
  const std::string text = log.Text();
  EXPECT_NE(text.find("replay: frame 3 (turn 3): sub-state 12\n"), std::string::npos) << text;
  EXPECT_NE(text.find("replay: frame 4 (turn 4): sub-state 1\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("sub-state 0"), std::string::npos) << text;
}

TEST_F(ReplayPlayer, MalformedFileIsRefusedWholeAndTheRunQuitsAtOnce) {
  testsupport::StdoutCapture log(2);
  EXPECT_FALSE(StartInputReplay("1 mouse 10 10\n2 mouse 20 20\n1 quit\n"));
  EXPECT_FALSE(InputReplayActive());
  EXPECT_FALSE(UpdateFrame());
  EXPECT_FLOAT_EQ(g_MouseVirtualX, 0.0f);
  EXPECT_NE(log.Text().find("QUILLMOOR_INPUT refused: line 3"), std::string::npos);
}

TEST_F(ReplayPlayer, ClockMovesOneSixtiethOfASecondATurnWithoutWaiting) {
  ASSERT_TRUE(StartInputReplay("1000 quit\n"));
  const int64_t start = kt::ManualClockNowUs();
  for (int i = 0; i < 60; ++i) Turn();
  EXPECT_EQ(kt::ManualClockNowUs() - start, 1000000) << "unpaced: nothing is presented in this scene";
  // The title presents every frame, so the frame limiter paces from here on.
  g_Scene = kSceneTitle;
  for (int i = 0; i < 3; ++i) Turn();
  const int64_t paced = kt::ManualClockNowUs();
  for (int i = 0; i < 60; ++i) Turn();
  EXPECT_EQ(kt::ManualClockNowUs() - paced, 1000000);
  EXPECT_TRUE(kt::WaitLog().empty());
}

TEST_F(ReplayPlayer, LoadsAreDrainedBeforeEachFrame) {
  using Loader = Tarvo::Resource::AsyncLoader<stLoadData>;
  testsupport::TempFolder folder;
  folder.Write("blob.bin", std::string(4096, 'q'));
  DxSetAsyncLoad(1);
  const int handle = DxOpenFileHandle(folder.WideFile("blob.bin").c_str(), 0);
  DxSetAsyncLoad(0);
  ASSERT_NE(handle, 0);
  // Steps that each wait a frame for the handle: without the replay they take one frame apiece.
  auto loader = Loader::CreateAsyncLoader(handle);
  int steps = 0;
  for (int i = 0; i < 3; ++i) loader->AddStep([&](int, stLoadData&) { return ++steps, Tarvo::Resource::kStepStartedRead; });
  loader->AddStep([](int h, stLoadData&) { DxCloseFileHandle(h); return Tarvo::Resource::kStepDone; });

  ASSERT_TRUE(StartInputReplay("100 quit\n"));
  Turn();
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(g_AsyncLoaders.empty());
  EXPECT_EQ(loader->GetStatus(), 0);
}

TEST(ReplayStart, OnlyHeadlessFromTheEnvironment) {
  testsupport::ResetGameState();
  kt::EnableHeadless();  // the kit's own switch keeps the log on standard error whatever the variable says
  const char* saved = std::getenv("QUILLMOOR_HEADLESS");
  const std::string savedHeadless = saved ? saved : "";
  setenv("QUILLMOOR_INPUT", "/nonexistent/replay.txt", 1);
  setenv("QUILLMOOR_HEADLESS", "0", 1);
  testsupport::StdoutCapture log(2);
  EXPECT_FALSE(StartInputReplayFromEnvironment());
  EXPECT_EQ(g_QuitRequested, 0) << "refused outright, the game runs as usual";
  setenv("QUILLMOOR_HEADLESS", "1", 1);
  EXPECT_FALSE(StartInputReplayFromEnvironment());
  EXPECT_EQ(g_QuitRequested, 1) << "an unreadable replay ends the run";
  const std::string text = log.Text();
  EXPECT_NE(text.find("only with QUILLMOOR_HEADLESS=1"), std::string::npos) << text;
  EXPECT_NE(text.find("cannot be read"), std::string::npos) << text;
  unsetenv("QUILLMOOR_INPUT");
  if (saved) setenv("QUILLMOOR_HEADLESS", savedHeadless.c_str(), 1);
  else unsetenv("QUILLMOOR_HEADLESS");
  testsupport::ResetGameState();
}

// Every virtual pixel goes into the window and back through SampleInput's own mapping.
TEST(ReplayMapping, VirtualPixelsRoundTripThroughTheWindow) {
  struct Case { int width, height; float tolerance; };
  const Case kCases[] = {{1920, 1080, 0.0f}, {1280, 720, 1.0f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    testsupport::ResetGameState();
    g_GlobalSaveData.ScreenWidth = c.width;
    g_GlobalSaveData.ScreenHeight = c.height;
    float worstX = 0.0f, worstY = 0.0f;
    for (int v = 0; v < 1920; ++v) {
      g_MouseState.X = ReplayVirtualToWindowX(v);
      g_MouseState.Y = ReplayVirtualToWindowY(v % 1080);
      ASSERT_GE(g_MouseState.X, 0);
      ASSERT_LT(g_MouseState.X, c.width);
      ASSERT_LT(g_MouseState.Y, c.height);
      SampleInput();
      worstX = std::max(worstX, std::fabs(g_MouseVirtualX - static_cast<float>(v)));
      worstY = std::max(worstY, std::fabs(g_MouseVirtualY - static_cast<float>(v % 1080)));
    }
    EXPECT_LE(worstX, c.tolerance);
    EXPECT_LE(worstY, c.tolerance);
  }
  testsupport::ResetGameState();
}

}  // namespace
