// The puzzle-stage scene frame by frame: the start button's timing, the undo controls, leaving for stage
// select, the failure block, restarts, the side panel's sounds and the stage-start counters.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/game_folders.h"
#include "engine/image_slots.h"
#include "puzzle_scene_fixture.h"
#include "shell/startup.h"
#include "stageworld/board_print.h"

namespace {

using kit::testing::SoundLogCount;

class PuzzleScene : public PuzzleSceneTest {
 protected:
  // The first stage object of kind 1, or null when there is none.
  static cEnemyObjectBase* Robot() {
    for (const auto& o : cCharacterManagerObj.StageObjects)
      if (o->KindNumber == 1) return o.get();
    return nullptr;
  }
  // The mouse on the start button with a hold count of 1, which is a fresh press.
  static void PressStart() { Frame(220, 974, 1); }
};

// Each of two restarts must rebuild the same objects (kind, position, tool slot) and the same
// grid. It must undo the changes made before it (an extra grid cell, tool slot 2) and zero the
// undo steps. It must still add one to each of the three start counters.
TEST_F(PuzzleScene, RestartBuildsTheStageWithOneUndoStep) {
  ASSERT_NE(Robot(), nullptr);
  EXPECT_EQ(Robot()->ToolSlot, -1);
  EXPECT_EQ(g_StagePlaySubState, kStageEdit);
  EXPECT_EQ(g_OnigiriRemaining, 2);
  EXPECT_EQ(g_StagePlayState.OnigiriUndo[0], 2);
  EXPECT_EQ(g_UndoStepCounter, 0);
  // Column 1 of row 0 is one of the stage's walls, so the grid holds 1 there.
  EXPECT_EQ(GridCellAt(1, 0), 1);

  auto snapshot = [] {
    std::vector<std::tuple<int, float, float, int>> objects;
    for (const auto& o : cCharacterManagerObj.StageObjects)
      objects.emplace_back(o->KindNumber, o->Position.x, o->Position.y, o->ToolSlot);
    return objects;
  };
  const auto objects = snapshot();
  const Board grid = WholeGrid();
  const int starts = g_GlobalSaveData.StageStarts;
  const int slotStarts = g_SaveData.StartCounts[0][9][1];
  const int plays = g_StagePlayCounts[9][1];
  for (int i = 0; i < 2; ++i) {
    SetGridCell(11, 8, 1);
    g_ToolSlots[2] = 1;
    g_StagePlayState.RestartStage();
    EXPECT_EQ(snapshot(), objects);
    EXPECT_EQ(WholeGrid(), grid);
    EXPECT_EQ(g_ToolSlots[2], 0);
    EXPECT_EQ(g_UndoStepCounter, 0);
    EXPECT_EQ(g_OnigiriRemaining, 2);
  }
  EXPECT_EQ(g_GlobalSaveData.StageStarts, starts + 2);
  EXPECT_EQ(g_SaveData.StartCounts[0][9][1], slotStarts + 2);
  EXPECT_EQ(g_StagePlayCounts[9][1], plays + 2);
}

// Stages 10, 50 and 60 have no source file, so each restart builds an empty board in edit. Stage
// 50 is counted once in the slot table, and no play count anywhere goes above 1.
TEST_F(PuzzleScene, StageNumbersOutsideTheCountTablesCountNothing) {
  for (int stage : {10, 50, 60}) {
    g_CurrentStage = stage;
    g_StagePlayState.RestartStage();  // no file: an empty board
    EXPECT_EQ(g_StagePlaySubState, kStageEdit);
    EXPECT_TRUE(cCharacterManagerObj.StageObjects.empty());
  }
  EXPECT_EQ(g_SaveData.StartCounts[0][9][50], 1);
  for (int w = 0; w < kSaveWorlds; ++w)
    for (int s = 0; s < kSaveShortStages; ++s) EXPECT_LE(g_StagePlayCounts[w][s], 1) << w << "_" << s;
}

// The press frame enters running with SubStateTimer 0, records an undo step and plays the start
// sound. The next two frames read -1 and 0 with the robot idle. On the third the timer reaches 1,
// the robot starts and its board cell is cleared to 0.
TEST_F(PuzzleScene, RobotsStartOnTheThirdFrameAfterTheStartPress) {
  const int steps = g_UndoStepCounter;
  PressStart();
  EXPECT_EQ(g_StagePlaySubState, kStageRunning);
  EXPECT_EQ(g_StagePlayState.SubStateTimer, 0);
  EXPECT_EQ(g_UndoStepCounter, steps + 1);
  EXPECT_EQ(SoundLogCount(Shared("stagestart")), 1);
  for (int expected : {-1, 0}) {
    Frame(1500, 500);
    EXPECT_EQ(g_StagePlayState.SubStateTimer, expected);
    EXPECT_EQ(Robot()->RunState, 0);
  }
  Frame(1500, 500);
  EXPECT_EQ(g_StagePlayState.SubStateTimer, 1);
  EXPECT_EQ(Robot()->RunState, 1);
  EXPECT_EQ(GridCellAt(Robot()->BoardCell.column, Robot()->BoardCell.row), 0);
  EXPECT_EQ(g_StagePlaySubState, kStageRunning);
}

// A robot in tool slot 2 or past x 1060 is off the board. The start still runs for two frames,
// then the third frame returns to edit with the robot idle, and the press's undo step stays.
TEST_F(PuzzleScene, StartWithNoRobotOnTheBoardFallsBackToEditing) {
  struct Case {
    const char* name;
    int toolSlot;
    float x;
  };
  for (const Case& c : {Case{"in the tool column", 2, 300.0f}, Case{"beyond x 1060", -1, 1061.0f}}) {
    SCOPED_TRACE(c.name);
    // A fresh stage for each case; the two frames let the restart's sub-state change be seen.
    g_StagePlayState.RestartStage();
    Idle(2);
    Robot()->ToolSlot = c.toolSlot;
    Robot()->SetPosition(c.x, 500);
    const int steps = g_UndoStepCounter;
    PressStart();
    Idle(2);
    EXPECT_EQ(g_StagePlaySubState, kStageRunning);
    Idle(1);
    EXPECT_EQ(g_StagePlaySubState, kStageEdit);
    EXPECT_EQ(Robot()->RunState, 0);
    EXPECT_EQ(g_UndoStepCounter, steps + 1);
  }
}

// Opening options at (1824,185) on the frame after the press keeps running as the sub-state to
// return to. Returning with the timer already at 10 still starts the robot, and only once.
TEST_F(PuzzleScene, OptionsOpenedBeforeTheRobotsStartStillStartThem) {
  PressStart();
  Frame(1824, 185, 1);  // options on the next frame
  EXPECT_EQ(g_StagePlaySubState, kStageOptions);
  EXPECT_EQ(g_StagePlayState.SavedSubState, kStageRunning);
  EXPECT_EQ(SoundLogCount(Shared("decide")), 1);
  Idle(5);
  g_StagePlaySubState = g_StagePlayState.SavedSubState;  // the overlay's back button
  g_StagePlayState.SubStateTimer = 10;
  Frame(1500, 500);
  EXPECT_EQ(Robot()->RunState, 1);
  Robot()->RunState = 0;
  Idle(3);
  EXPECT_EQ(Robot()->RunState, 0) << "started once only";
}

// RecordUndoStep makes step 1 and the press makes step 2. A right click on the frame that reads
// timer -1 is dropped. The next one undoes to step 1, returns to edit and plays the cancel sound.
TEST_F(PuzzleScene, RightClickUndoIsIgnoredOnTheFrameASubStateChangeIsSeen) {
  RecordUndoStep();
  PressStart();  // step 2
  Frame(1500, 500, 0, 1);
  EXPECT_EQ(g_StagePlayState.SubStateTimer, -1);
  EXPECT_EQ(g_UndoStepCounter, 2);
  Frame(1500, 500, 0, 1);
  EXPECT_EQ(g_UndoStepCounter, 1);
  EXPECT_EQ(g_StagePlaySubState, kStageEdit);
  EXPECT_EQ(SoundLogCount(Shared("cancel")), 1);
}

TEST_F(PuzzleScene, UndoButtonAtStepZeroShowsItsTooltipAndDoesNothing) {
  ASSERT_EQ(g_UndoStepCounter, 0);
  Frame(440, 974, 1);
  EXPECT_EQ(g_StagePlayState.HoveredButton, kButtonUndo);
  EXPECT_EQ(g_UndoStepCounter, 0);
  EXPECT_EQ(SoundLogCount(Shared("cancel")), 0);
  EXPECT_EQ(Queued(kMainSet, 1100, 1080), 1) << "the tooltip";
}

// Four frames moving straight from start to undo to the next button play the cursor sound once
// while HoverFrames counts all four. One frame off the buttons resets it, so the stage-select
// button sounds again.
TEST_F(PuzzleScene, CursorSoundOnceWhileMovingStraightBetweenButtons) {
  Frame(220, 974);
  Frame(250, 974);
  Frame(440, 974);  // undo: no frame over neither between them
  Frame(660, 974);
  EXPECT_EQ(SoundLogCount(Shared("cursor")), 1);
  EXPECT_EQ(g_StagePlayState.HoverFrames, 4);
  Frame(1500, 500);
  EXPECT_EQ(g_StagePlayState.HoverFrames, 0);
  Frame(880, 974);
  EXPECT_EQ(SoundLogCount(Shared("cursor")), 2);
}

// While the robots run, the start button gets no hover, no second start sound and no tooltip, but
// undo still takes the stage back to edit.
TEST_F(PuzzleScene, StartButtonIsNeitherHoveredNorPressedWhileRunning) {
  PressStart();
  Idle(3);
  Frame(220, 974, 1);
  EXPECT_EQ(g_StagePlayState.HoveredButton, -1);
  EXPECT_EQ(SoundLogCount(Shared("stagestart")), 1);
  EXPECT_EQ(Queued(kMainSet, 1100, 1080), 0);
  Frame(440, 974, 1);  // undo works while the robots run
  EXPECT_EQ(g_StagePlaySubState, kStageEdit);
}

// After the stage-select press, 62 frames bring SubStateTimer only to 60, with nothing saved yet.
// The next frame writes save.dat, switches to stage select and empties the stage objects.
TEST_F(PuzzleScene, StageSelectSavesOnceAfterSixtyFramesThenLeaves) {
  folder_.Write("save/.keep", "");
  g_SaveFolder = folder_.WidePath() + u"/save/";
  Frame(880, 974, 1);
  EXPECT_EQ(g_StagePlaySubState, kStageToSelect);
  for (int i = 0; i < 62; ++i) Frame(1500, 500);
  EXPECT_EQ(g_StagePlayState.SubStateTimer, 60);
  EXPECT_EQ(g_Scene, kScenePuzzleStage);
  EXPECT_FALSE(LastSaveWritten());
  Frame(1500, 500);
  EXPECT_EQ(g_Scene, kSceneStageSelect);
  EXPECT_TRUE(LastSaveWritten());
  EXPECT_TRUE(std::filesystem::exists(folder_.Path() + "/save/save.dat"));
  EXPECT_TRUE(cCharacterManagerObj.StageObjects.empty());
  // Cleared so later tests write no save.
  g_SaveFolder.clear();
}

// Each failure shows 49 frames without the wipe, then the LeftBlind wipe on frame 50. The flag
// stays set through frame 109 and clears on 110 with a restart into edit. RetryCount goes from 98
// to 99, 100 and 101, and flag 28 is set from the hundredth retry on.
TEST_F(PuzzleScene, FailureWipesAtFiftyRestartsAtOneHundredTenAndSetsTheMilestoneAtTheHundredthRetry) {
  g_SaveData.RetryCount[0] = 98;
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    g_StagePlayState.DefeatFlag = 1;
    for (int i = 1; i < 50; ++i) Frame(1500, 500);
    EXPECT_NE(cWipeManagerObj.Pattern, LeftBlind);
    Frame(1500, 500);
    EXPECT_EQ(cWipeManagerObj.Pattern, LeftBlind);
    for (int i = 51; i < 110; ++i) Frame(1500, 500);
    EXPECT_EQ(g_StagePlayState.DefeatFlag, 1);
    Frame(1500, 500);
    EXPECT_EQ(g_StagePlayState.DefeatFlag, 0);
    EXPECT_EQ(g_SaveData.RetryCount[0], 99 + attempt);
    EXPECT_EQ(g_GlobalSaveData.MilestoneFlags[28], attempt >= 1 ? 1 : 0);
    EXPECT_EQ(g_StagePlaySubState, kStageEdit);
  }
}

// The wipe-out sub-state starts its wipe on its first frame only, so six frames leave it at frame
// 6. Failing with no lives waits for decide, and 92 frames do nothing. The wipe starts on the
// decide frame, and 60 frames later the lives are refilled to 3 and saved.
TEST_F(PuzzleScene, SwitchableFailureAndWipeSubStates) {
  g_StagePlaySubState = kStageWipeOut;
  Idle(6);
  EXPECT_EQ(cWipeManagerObj.Pattern, LeftBlind);
  EXPECT_EQ(cWipeManagerObj.Frame, 6) << "started once, on the first frame";

  folder_.Write("save/.keep", "");
  g_SaveFolder = folder_.WidePath() + u"/save/";
  ResetWipe();
  g_SaveData.Lives[0] = 0;
  g_StagePlaySubState = kStageFailWithLives;
  Idle(92);
  EXPECT_NE(cWipeManagerObj.Pattern, LeftBlind);
  g_ButtonHoldFrames[kButtonIndexDecide] = 1;
  Idle(1);
  g_ButtonHoldFrames[kButtonIndexDecide] = 0;
  EXPECT_EQ(cWipeManagerObj.Pattern, LeftBlind);
  Idle(59);
  EXPECT_EQ(g_SaveData.Lives[0], 0);
  Idle(1);
  EXPECT_EQ(g_SaveData.Lives[0], 3);
  EXPECT_TRUE(LastSaveWritten());
  g_SaveFolder.clear();
}

// The talk ends in its first frame, and the panel alpha climbs from 80 by 10 a frame.
TEST_F(PuzzleScene, TalkEndsAtTheFirstSwitchAndThePanelFadesBackIn) {
  g_StagePlayState.PanelAlpha = 80;
  g_StagePlaySubState = kStageTalk;
  Frame(1500, 500);  // the placeholder talk is finished at once
  EXPECT_EQ(g_StagePlaySubState, kStageEdit);
  EXPECT_EQ(g_StagePlayState.PanelAlpha, 90);
  Frame(1500, 500);
  EXPECT_EQ(g_StagePlayState.PanelAlpha, 100);
}

}  // namespace
