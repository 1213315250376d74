// Editing pieces with the mouse through real scene frames: where a release lands (board edges, taken
// cells, bombs, the tool column), the drag and turn sounds, turning by click length, the undo steps each
// move records, and the common step's colour decay.
#include <gtest/gtest.h>

#include "gameflow/puzzle_scene_fixture.h"

namespace {

using kit::testing::SoundLogCount;

class PieceEdit : public PuzzleSceneTest {};

float Centre(int cell) { return cell * 80.0f + 140.0f; }

TEST_F(PieceEdit, ReleaseLandsInTheNearestBoardCellOrGoesToTheToolColumn) {
  struct Case {
    const char* name;
    float x, y;
    int column, row, toolSlot;
  };
  const Case kCases[] = {
      {"x 1059: last column", 1059, 500, 11, 5, -1},  {"x 1060: still the last column", 1060, 500, 11, 5, -1},
      {"x 1061: tool column", 1061, 500, -1, -1, 0},  {"y 819: last row", 500, 819, 5, 8, -1},
      {"y 820: still the last row", 500, 820, 5, 8, -1}, {"y 821: tool column", 500, 821, -1, -1, 0},
      {"left of the board: column 0", 60, 500, 0, 5, -1}, {"own former cell", Centre(7), Centre(6), 7, 6, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_StagePlayState.RestartStage();
    Idle(2);
    EditTestPiece& piece = AddPiece(7, 6, 2.0f);
    const int steps = g_UndoStepCounter;
    Drag(Centre(7), Centre(6), c.x, c.y);
    EXPECT_EQ(piece.Held, 0);
    EXPECT_EQ(piece.ToolSlot, c.toolSlot);
    EXPECT_EQ(g_UndoStepCounter, steps + 1);
    EXPECT_EQ(GridCellAt(7, 6), c.column == 7 && c.row == 6 ? 1 : 0);
    if (c.toolSlot >= 0) {
      EXPECT_EQ(piece.Position.x, kToolSlotPlaces[c.toolSlot][0]);
      EXPECT_EQ(g_ToolSlots[c.toolSlot], 1);
    } else {
      EXPECT_EQ(piece.Position.x, Centre(c.column));
      EXPECT_EQ(piece.Position.y, Centre(c.row));
      EXPECT_EQ(GridCellAt(c.column, c.row), 1);
    }
    // Nothing outside the 12 x 9 board was marked.
    for (int column = 0; column < kGridSize; ++column)
      for (int row = 0; row < kGridSize; ++row)
        if (column >= 12 || row >= 9) { ASSERT_EQ(GridCellAt(column, row), 0) << column << "," << row; }
  }
}

TEST_F(PieceEdit, DragSoundsAndTakenCells) {
  EditTestPiece& piece = AddPiece(7, 6, 2.0f);
  Drag(Centre(7), Centre(6), Centre(8), Centre(6), 13);  // a press and 14 held frames: short
  EXPECT_EQ(SoundLogCount("SE/puni.wav"), 1);
  EXPECT_EQ(SoundLogCount(Shared("switch_counton")), 0);
  Drag(Centre(8), Centre(6), Centre(9), Centre(6), 14);  // 15 held frames: long
  EXPECT_EQ(SoundLogCount(Shared("switch_counton")), 1);
  EXPECT_EQ(piece.BoardCell.column, 9);

  // A wall's cell (0, 0) is taken and holds no bomb: back to the first free tool slot.
  Drag(Centre(9), Centre(6), Centre(0), Centre(0));
  EXPECT_EQ(piece.ToolSlot, 0);
  EXPECT_EQ(SoundLogCount(Shared("cancel")), 1);
  EXPECT_EQ(GridCellAt(0, 0), 1);
  EXPECT_EQ(GridCellAt(9, 6), 0);
  // From the tool slot back onto the board frees the slot.
  Drag(kToolSlotPlaces[0][0], kToolSlotPlaces[0][1], Centre(3), Centre(3));
  EXPECT_EQ(piece.ToolSlot, -1);
  EXPECT_EQ(g_ToolSlots[0], 0);
}

TEST_F(PieceEdit, FullToolColumnLeavesThePieceOffTheBoardWithoutTouchingTheGrid) {
  std::fill(std::begin(g_ToolSlots), std::end(g_ToolSlots), 1);
  EditTestPiece& piece = AddPiece(5, 5, 2.0f);
  Drag(Centre(5), Centre(5), 1200, 700);
  EXPECT_EQ(piece.Position.x, 1200.0f);
  EXPECT_EQ(piece.ToolSlot, -1);
  const int wall = GridCellAt(0, 0);
  SetGridCell(0, 8, 1);
  // Picking it up again off the board frees no cell of column or row 0.
  Frame(1200, 700, 1);
  EXPECT_EQ(piece.Held, 1);
  EXPECT_EQ(GridCellAt(0, 0), wall);
  EXPECT_EQ(GridCellAt(0, 8), 1);
  Frame(Centre(2), Centre(2), 2);
  Frame(Centre(2), Centre(2), 0);
  EXPECT_EQ(GridCellAt(2, 2), 1);
}

TEST_F(PieceEdit, DropOnABombSetsBothOffButNotOnAToolColumnBomb) {
  EditTestPiece& bomb = AddPiece(4, 7, 0.0f);
  bomb.KindNumber = 46;
  EditTestPiece& waiting = AddPiece(0, 0, 0.0f);  // a bomb in the tool column still naming cell (0, 0)
  waiting.KindNumber = 46;
  waiting.ToolSlot = 3;
  waiting.SetPosition(kToolSlotPlaces[3][0], kToolSlotPlaces[3][1]);
  g_ToolSlots[3] = 1;
  SetGridCell(0, 0, 1);
  EditTestPiece& piece = AddPiece(7, 6, 2.0f);

  Drag(Centre(7), Centre(6), Centre(0) + 10, Centre(0) + 5);
  EXPECT_EQ(waiting.RunState, 0);
  EXPECT_EQ(piece.ToolSlot, 0);
  EXPECT_EQ(SoundLogCount(Shared("bomb")), 0);

  Drag(kToolSlotPlaces[0][0], kToolSlotPlaces[0][1], Centre(4) + 10, Centre(7) + 5);
  EXPECT_EQ(bomb.RunState, 2);
  EXPECT_EQ(bomb.FrameTimer, 0);
  EXPECT_EQ(piece.RunState, 2);
  EXPECT_EQ(piece.Position.x, Centre(4) + 10);  // stays where it was released
  EXPECT_EQ(SoundLogCount(Shared("bomb")), 1);
  // Set off, it can no longer be picked up.
  Frame(piece.Position.x, piece.Position.y, 1);
  EXPECT_EQ(piece.Held, 0);
}

TEST_F(PieceEdit, ClickLengthTurnsAndOnlyTurnOnlyPiecesRecordUndo) {
  struct Case {
    const char* name;
    float attribute;
    int frames, state, undoSteps;
  };
  const Case kCases[] = {
      {"15 frames turns, attribute 1 records", 1.0f, 15, 4, 1},
      {"16 frames is a drag", 1.0f, 16, 2, 0},
      {"1 frame turns", 1.0f, 1, 4, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_StagePlayState.RestartStage();
    Idle(2);
    EditTestPiece& piece = AddPiece(3, 3, c.attribute);
    const int steps = g_UndoStepCounter;
    kit::testing::ClearSoundLog();
    Click(Centre(3), Centre(3), c.frames);
    EXPECT_EQ(piece.State, c.state);
    EXPECT_EQ(g_UndoStepCounter, steps + c.undoSteps);
    EXPECT_EQ(SoundLogCount(Shared("cursor")), c.state != 2 ? 1 : 0);
  }
  // Attribute 3 turns without an undo step of its own (only the edit controls' turn is run here).
  EditTestPiece& both = AddPiece(5, 5, 3.0f);
  both.canDrag = false;
  const int steps = g_UndoStepCounter;
  for (int expected : {4, 8, 6, 2}) {
    Click(Centre(5), Centre(5), 3);
    EXPECT_EQ(both.State, expected);
  }
  EXPECT_EQ(g_UndoStepCounter, steps);
}

// A piece that turns and drags runs the turn first, on the box of the frame before; a drag faster than
// the box is wide must still count all its frames and turn nothing.
TEST_F(PieceEdit, AFastDragOfATurningPieceTurnsNothing) {
  class TurnFirstPiece : public EditTestPiece {
   public:
    void Update() override {
      RotateOnClick();
      DragWithMouse();
    }
  };
  auto owned = std::make_unique<TurnFirstPiece>();
  TurnFirstPiece& piece = *owned;
  piece.ParameterA = 3.0f;
  piece.State = 6;
  piece.HalfWidth = piece.HalfHeight = 30.0f;  // a gear's box
  piece.Active = 1;
  piece.SetPosition(Centre(8), Centre(6));
  piece.BoardCell = {8, 6};
  SetGridCell(8, 6, 1);
  cCharacterManagerObj.StageObjects.push_back(std::move(owned));
  Idle(1);
  Drag(Centre(8), Centre(6), Centre(1), Centre(1), 16);  // 35 pixels a frame across a 60-pixel box
  EXPECT_EQ(piece.Position.x, Centre(1));
  EXPECT_EQ(piece.Position.y, Centre(1));
  EXPECT_EQ(piece.State, 6);
  Click(Centre(1), Centre(1), 2);
  EXPECT_EQ(piece.State, 2) << "a click still turns";
}

TEST_F(PieceEdit, NothingMovesOutsideTheEditSubState) {
  EditTestPiece& piece = AddPiece(7, 6, 3.0f);
  g_StagePlaySubState = kStageRunning;
  Drag(Centre(7), Centre(6), Centre(2), Centre(2));
  EXPECT_EQ(piece.Position.x, Centre(7));
  EXPECT_EQ(piece.State, 2);
  EXPECT_EQ(piece.Held, 0);
}

TEST_F(PieceEdit, RightClickUndoWhileDraggingEndsTheHold) {
  EditTestPiece& piece = AddPiece(7, 6, 2.0f);
  RecordUndoStep();
  Drag(Centre(7), Centre(6), Centre(2), Centre(2));
  Frame(Centre(2), Centre(2), 1);
  Frame(Centre(5), Centre(5), 2);
  Frame(Centre(5), Centre(5), 3, 1);  // right press while the left drags
  EXPECT_EQ(piece.Held, 0);
  EXPECT_EQ(piece.Position.x, Centre(7));
  EXPECT_EQ(GridCellAt(7, 6), 1);
  Frame(Centre(9), Centre(5), 4);
  Frame(Centre(9), Centre(5), 0);  // the release drops nothing
  EXPECT_EQ(piece.Position.x, Centre(7));
  EXPECT_EQ(GridCellAt(7, 6), 1);
  EXPECT_EQ(GridCellAt(9, 5), 0);
}

TEST(PieceCommonStep, ColourDecaysBySevenThenByTwoToSixtyFour) {
  cEnemyObjectBase o;
  o.Red = 200;
  o.Green = 64;
  o.Blue = 151;
  std::vector<int> reds;
  for (int i = 0; i < 60; ++i) {
    o.CommonStep();
    reds.push_back(o.Red);
    ASSERT_EQ(o.Green, 64);
  }
  EXPECT_EQ(std::vector<int>(reds.begin(), reds.begin() + 9), (std::vector<int>{193, 186, 179, 172, 165, 158, 151, 144, 142}));
  EXPECT_EQ(reds.back(), 64);
  EXPECT_EQ(o.Blue, 64);
  o.Red = 100;
  o.ColorHold = 1;
  o.CommonStep();
  EXPECT_EQ(o.Red, 100);
}

}  // namespace

namespace {

TEST_F(PieceEdit, SixHundredMovesInOneAttemptKeepTheNewestStepsAndUndoWalksBack) {
  EditTestPiece& piece = AddPiece(2, 2, 2.0f);
  RecordUndoStep();
  for (int move = 0; move < 600; ++move) {
    const int from = 2 + move % 2, to = 3 - move % 2;  // back and forth between columns 2 and 3
    Drag(Centre(from), Centre(2), Centre(to), Centre(2), 1);
    ASSERT_EQ(piece.BoardCell.column, to) << "move " << move;
  }
  EXPECT_EQ(g_UndoStepCounter, kUndoSteps - 1);
  EXPECT_EQ(piece.BoardCell.column, 2);  // 600 moves: back where it began
  for (int undo = 1; undo <= 20; ++undo) {
    Frame(1500, 500, 0, 1);
    Frame(1500, 500, 0, 0);
    EXPECT_EQ(piece.Position.x, Centre(undo % 2 == 1 ? 3 : 2)) << "undo " << undo;
    EXPECT_EQ(GridCellAt(2, 2) + GridCellAt(3, 2), 1);
  }
  EXPECT_EQ(g_UndoStepCounter, kUndoSteps - 21);
}

}  // namespace
