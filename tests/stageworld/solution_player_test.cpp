// The solution player: which lines are moves, that every shipped solution reads, and a solution played
// through the real frame with the mouse injected into the kit.
#include "support/solution_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gameflow/puzzle_scene_fixture.h"
#include "kit/testing/clock.h"

namespace {

using testsupport::SolutionFrame;
using testsupport::SolutionToFrames;

// Each case is a whole solution text with the frame count it should become or the exact error,
// which names the first bad line counting from 1. From the counts, a drag takes 19 frames and a
// turn 7; start takes 3, since start plus wait 10 gives 13; wait n adds n frames, so wait 0 is
// valid but adds nothing.
TEST(SolutionPlayer, ReadsMovesAndNamesTheFirstBadLine) {
  struct Case {
    const char* text;
    bool ok;
    size_t frames;
    const char* error;
  };
  // The accepted ranges shown here are columns 0..11, rows 0..8 and slots 0..7; text after # and
  // blank lines are skipped, and both a negative wait and one too large for an int are rejected.
  const Case kCases[] = {
      {"drag slot 0 1 4\n", true, 19, ""},
      {"drag 11 8 0 0  # a comment\n\n", true, 19, ""},
      {"turn 3 3\nturn slot 7\n", true, 14, ""},
      {"start\nwait 10\n", true, 13, ""},
      {"wait 0\n", true, 0, ""},
      {"start\njump 1 1\n", false, 0, "line 2: unknown move \"jump\""},
      {"drag slot 8 1 1\n", false, 0, "line 1: bad drag arguments"},
      {"drag 12 0 1 1\n", false, 0, "line 1: bad drag arguments"},
      {"drag 1 1 1 9\n", false, 0, "line 1: bad drag arguments"},
      {"turn 1\n", false, 0, "line 1: bad turn arguments"},
      {"wait -3\n", false, 0, "line 1: bad wait arguments"},
      {"wait 99999999999\n", false, 0, "line 1: bad wait arguments"},
      {"start now\n", false, 0, "line 1: extra words after start"},
      {"turn 1 1 1\n", false, 0, "line 1: extra words after turn"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    std::vector<SolutionFrame> frames;
    std::string error;
    EXPECT_EQ(SolutionToFrames(c.text, frames, error), c.ok);
    EXPECT_EQ(error, c.error);
    // A failing text is checked only for its result and error, not for how many frames it left
    // behind.
    if (c.ok) { EXPECT_EQ(frames.size(), c.frames); }
  }
  std::vector<SolutionFrame> frames;
  std::string error;
  ASSERT_TRUE(SolutionToFrames("turn 2 3\n", frames, error));
  // Up on the place, five frames down, up again.
  ASSERT_EQ(frames.size(), 7u);
  // Place (2, 3) is aimed at (300, 380), 80 px below the 300 that a drag to cell (2, 2) reaches in
  // the test further down.
  EXPECT_EQ(frames[0].mouse.x, 300.0f);
  EXPECT_EQ(frames[0].mouse.y, 380.0f);
  EXPECT_FALSE(frames[0].left);
  for (size_t i = 1; i <= 5; ++i) EXPECT_TRUE(frames[i].left);
  EXPECT_FALSE(frames[6].left);
}

TEST(SolutionPlayer, EveryShippedSolutionReads) {
  // The shipped solutions lie two folders above the golden data, under content/stages; the final
  // count check makes an empty or wrong folder fail instead of passing with nothing read.
  const std::filesystem::path stages = std::filesystem::path(QUILLMOOR_GOLDEN_DATA) / ".." / ".." / "content" / "stages";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(stages)) {
    if (entry.path().extension() != ".solution") continue;
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    std::vector<SolutionFrame> frames;
    std::string error;
    EXPECT_TRUE(SolutionToFrames(text.str(), frames, error)) << entry.path() << ": " << error;
    EXPECT_FALSE(frames.empty()) << entry.path();
    ++count;
  }
  EXPECT_GT(count, 0);
}

class SolutionThroughTheRealFrame : public PuzzleSceneTest {
 protected:
  void SetUp() override {
    PuzzleSceneTest::SetUp();
    // The manual clock and cleared input let only the injected frames drive the scene; TearDown
    // clears input again before restoring the real clock, so no mouse state reaches later tests.
    kit::testing::UseManualClock(0, 1);
    kit::testing::ResetInput();
  }
  void TearDown() override {
    kit::testing::ResetInput();
    kit::testing::UseRealClock();
    PuzzleSceneTest::TearDown();
  }
};

TEST_F(SolutionThroughTheRealFrame, DragTurnAndStart) {
  // The piece starts at cell (7, 6) with state 3; the drag moves it to (2, 2) at position (300,
  // 300), the turn raises its state to 4, and the taken grid cell follows it from (7, 6) to (2,
  // 2).
  EditTestPiece& piece = AddPiece(7, 6, 3.0f);
  RecordUndoStep();
  std::vector<SolutionFrame> frames;
  std::string error;
  ASSERT_TRUE(SolutionToFrames("drag 7 6 2 2\nturn 2 2\nstart\nwait 3\n", frames, error)) << error;
  ASSERT_TRUE(testsupport::PlaySolutionFrames(frames));
  EXPECT_EQ(piece.Position.x, 300.0f);
  EXPECT_EQ(piece.Position.y, 300.0f);
  EXPECT_EQ(piece.State, 4);
  EXPECT_EQ(GridCellAt(2, 2), 1);
  EXPECT_EQ(GridCellAt(7, 6), 0);
  // Start switches the stage to running, and the three wait frames let the first stage object, a
  // kind-1 robot, reach run state 1.
  EXPECT_EQ(g_StagePlaySubState, kStageRunning);
  cEnemyObjectBase* robot = cCharacterManagerObj.StageObjects.front().get();
  ASSERT_EQ(robot->KindNumber, 1);
  EXPECT_EQ(robot->RunState, 1);
}

}  // namespace
