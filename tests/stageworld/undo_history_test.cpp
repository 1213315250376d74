// Undo over a small stage written in the test: moves and their undo, the grid rebuilt from a step, objects
// made after a step, hit boxes, the bounded history and the guards (counter -1, held pieces).
#include "stageworld/undo_history.h"

#include <gtest/gtest.h>

#include "board_print.h"
#include "stage_files_fixture.h"

namespace {

class UndoTest : public StageFileTest {
 protected:
  // A fixed robot, a movable gear in tool slot 0, an onigiri, a bomb and a hit box.
  void SetUp() override {
    StageFileTest::SetUp();
    WriteSource(9, 1, "stage 9 1\nbackground 7\nmap 12 9 index 0 chips \".\"=0 \"#\"=22\n#...........\n" + EmptyRows(12, 8) +
                          "object NormalKarakuriRobo 1 1 state 6\nobject ArrowGear 0 0 state 2 A 2\n"
                          "object Onigiri 3 1\nobject Bomb 5 5\n");
    LoadStage();
    g_OnigiriRemaining = 1;
    g_UndoStepCounter = -1;
    RecordUndoStep();  // step 0: the freshly loaded stage
  }
  cEnemyObjectBase& Object(size_t i) { return *cCharacterManagerObj.StageObjects.at(i); }
  // What the drag code does when it drops a piece from a tool slot onto a cell.
  void DropGear(int column, int row) {
    cEnemyObjectBase& gear = Object(1);
    g_ToolSlots[gear.ToolSlot] = 0;
    gear.ToolSlot = -1;
    gear.SetPosition(column * 80.0f + 140, row * 80.0f + 140);
    SetGridCell(column, row, 1);
    RecordUndoStep();
  }
};

TEST_F(UndoTest, MoveAndUndoRoundTrip) {
  const Board loaded = CurrentBoard();
  const Vec2f slot = Object(1).DrawPosition;
  DropGear(4, 1);
  EXPECT_EQ(g_UndoStepCounter, 1);
  EXPECT_NE(CurrentBoard(), loaded);
  Object(0).KindInts[1] = Object(0).KindInts[2] = 9;
  g_StagePlaySubState = kStageRunning;
  g_StagePlayState.RunFinished = 1;
  Object(1).DrawOffsetY = -5;
  UndoStep();
  EXPECT_EQ(g_UndoStepCounter, 0);
  EXPECT_EQ(CurrentBoard(), loaded);  // the gear back in its slot marks nothing
  EXPECT_FLOAT_EQ(Object(1).DrawPosition.x, slot.x);
  EXPECT_EQ(Object(1).ToolSlot, 0);
  EXPECT_EQ(g_ToolSlots[0], 1);
  EXPECT_EQ(Object(1).DrawOffsetY, 0.0f);
  EXPECT_EQ(Object(0).KindInts[1] + Object(0).KindInts[2], 0);
  EXPECT_EQ(g_StagePlaySubState, kStageEdit);
  EXPECT_EQ(g_StagePlayState.RunFinished, 0);
  UndoStep();  // at 0 step 0 is restored again
  EXPECT_EQ(g_UndoStepCounter, 0);
  EXPECT_EQ(CurrentBoard(), loaded);
}

TEST_F(UndoTest, SetOffAndBrokenPiecesAreNotMarked) {
  Object(3).RunState = 2;  // the bomb went off
  Object(2).FragileState = fragile_state::kBroken;
  RecordUndoStep();
  DropGear(4, 1);
  UndoStep();
  EXPECT_EQ(GridCellAt(5, 5), 0);
  EXPECT_EQ(GridCellAt(3, 1), 0);
  EXPECT_EQ(GridCellAt(1, 1), 1);
}

TEST_F(UndoTest, ObjectMadeAfterAStepTakesTheDefaults) {
  DropGear(4, 1);
  cCharacterManagerObj.CreateObject(6, CreationValues{}, 560, 560);  // an onigiri appears
  cEnemyObjectBase& late = *cCharacterManagerObj.StageObjects.back();
  late.State = 5;
  UndoStep();
  EXPECT_EQ(late.State, 0);
  EXPECT_EQ(late.ToolSlot, 1);
  EXPECT_FLOAT_EQ(late.DrawPosition.x, 0.0f);
}

TEST_F(UndoTest, HitBoxesRestoreSubKindAndStateAndMarkOnlyUpToState1) {
  cMapHitObjectBase& box = *cCharacterManagerObj.HitBoxes.at(0);
  box.SubKind = 10;
  box.State = 2;
  RecordUndoStep();
  box.SubKind = 0;
  box.State = 0;
  DropGear(4, 1);
  UndoStep();
  EXPECT_EQ(box.SubKind, 10);
  EXPECT_EQ(box.State, 2);
  EXPECT_EQ(GridCellAt(0, 0), 0);
  UndoStep();
  EXPECT_EQ(box.State, 0);
  EXPECT_EQ(GridCellAt(0, 0), 1);
}

TEST_F(UndoTest, GuardsCounterMinusOneHeldPiecesAndOffBoard) {
  g_UndoStepCounter = -1;
  Object(0).State = 8;
  UndoStep();
  EXPECT_EQ(Object(0).State, 8);
  EXPECT_EQ(g_UndoStepCounter, -1);
  RecordUndoStep();
  Object(1).Held = 1;
  Object(1).DragFrames = 12;
  UndoStep();
  EXPECT_EQ(Object(1).Held, 0);
  EXPECT_EQ(Object(1).DragFrames, 0);
  // A piece beside the board (left of it) would fold onto column 0 through PixelToCell: nothing is marked.
  Object(2).SetPosition(60, 220);
  RecordUndoStep();
  UndoStep();
  EXPECT_EQ(GridCellAt(0, 1), 0);
}

TEST_F(UndoTest, FiveHundredAndFirstStepDropsTheOldest) {
  for (int step = 1; step < 600; ++step) {
    g_OnigiriRemaining = step;
    RecordUndoStep();
  }
  EXPECT_EQ(g_UndoStepCounter, kUndoSteps - 1);
  UndoStep();
  EXPECT_EQ(g_UndoStepCounter, kUndoSteps - 2);
  EXPECT_EQ(g_OnigiriRemaining, 598);
  g_UndoStepCounter = 1;
  UndoStep();
  EXPECT_EQ(g_OnigiriRemaining, 100);  // steps 0..99 were dropped
}

}  // namespace
