// Clicks of a replay as taps: a `button left down` and `button left up` in one frame start the title, pass
// the story and pick stage select's first marker on the same frames as clicks held for a frame. Played in
// process through the real start-up and main loop (kit headless).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/frame_pump.h"
#include "engine/scene_frame.h"
#include "shell/app_shell.h"
#include "shell/input_replay_player.h"
#include "support/replayed_game.h"

namespace {

using testsupport::ScopedEnv;

// A lost click leaves the run standing on a `wait scene` long before this.
constexpr int kMaxClickRunTurns = 1000;

// The title's start, past the story, then stage select's marker 1 (stage 1_1); each click's up comes
// upDelay frames after its down.
std::string ClickRun(int upDelay) {
  std::string text = "1 mouse 830 600\n2 wait scene 0\n";
  auto click = [&](int frame) {
    text += std::to_string(frame) + " button left down\n";
    text += std::to_string(frame + upDelay) + " button left up\n";
  };
  click(30);
  click(50);
  text += "52 wait scene 3\n150 mouse 670 590\n";
  click(160);
  text += "162 wait scene 5\n170 quit\n";
  return text;
}

class ReplayClicks : public testsupport::ReplayedGame, public ::testing::WithParamInterface<int> {};

TEST_P(ReplayClicks, ReachTheStageOnTheSameFrames) {
  const ScopedEnv headless("QUILLMOOR_HEADLESS", "1");
  const ScopedEnv input("QUILLMOOR_INPUT", folder_.Write("replay.txt", ClickRun(GetParam())));
  ASSERT_TRUE(StartGame());
  ASSERT_TRUE(InputReplayActive()) << Log();
  std::map<int, int> sceneFrom;  // the frame each scene started on, by replay frame
  int scene = -1;
  for (int turn = 0; turn < kMaxClickRunTurns && UpdateFrame(); ++turn) {
    RunMainLoopTurn();
    if (g_Scene != scene) sceneFrom[InputReplayFrame()] = scene = g_Scene;
  }
  // As the recordings under tests/data/replay/ have them, with their clicks held a frame.
  const std::map<int, int> expected = {{1, kSceneTitle}, {51, kSceneStageSelect}, {160, kScenePuzzleStage}};
  EXPECT_EQ(sceneFrom, expected) << Log();
  ShutDownGame();
}

INSTANTIATE_TEST_SUITE_P(HeldAndTapped, ReplayClicks, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param ? "UpOnTheNextFrame" : "UpOnTheSameFrame");
                         });

}  // namespace
