// The karakuri robot played frame by frame on small stages (tests/data/stages/robot): its position,
// direction, facing angle and turn mode against tables, and what it does to the pieces, the onigiri,
// Ottilie, the run's outcome and the undo history.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "gameflow/puzzle_scene_fixture.h"
#include "records/portrait_decoration.h"
#include "stageworld/objects/NormalKarakuriRobo.h"

namespace {

struct TraceRow {
  int frame;
  float x, y;
  int direction, angle, mode;
};

bool operator==(const TraceRow& a, const TraceRow& b) {
  return a.frame == b.frame && a.x == b.x && a.y == b.y && a.direction == b.direction && a.angle == b.angle &&
         a.mode == b.mode;
}

std::ostream& operator<<(std::ostream& out, const TraceRow& r) {
  return out << "{frame " << r.frame << ": " << r.x << ", " << r.y << " dir " << r.direction << " angle " << r.angle
             << " mode " << r.mode << "}";
}

float CellCentre(int cell) { return static_cast<float>(cell) * 80.0f + 140.0f; }

class RobotTrace : public PuzzleSceneTest {
 protected:
  // Loads a stage of the robot's test folder and runs the edit frames that follow a restart.
  void Load(const std::string& name) {
    std::ifstream in(std::string(QUILLMOOR_GOLDEN_DATA) + "/stages/robot/" + name + ".txt");
    ASSERT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    WriteSource(9, 1, text.str());
    g_StagePlayState.RestartStage();
    WaitForLoads();
    Idle(2);
  }
  // Presses start and runs the frames until the robots have been started (their first frame to walk is
  // the next one).
  static void Start() {
    Frame(220, 974, 1);
    for (int i = 0; i < 5 && g_StagePlayState.StartArmed == 0 && Robots()[0]->RunState == 0; ++i) Idle(1);
    for (int i = 0; i < 5 && Robots()[0]->RunState == 0; ++i) Idle(1);
    ASSERT_EQ(Robots()[0]->RunState, 1);
  }
  static std::vector<NormalKarakuriRobo*> Robots() { return OfKind<NormalKarakuriRobo>(1); }
  template <class T = cEnemyObjectBase>
  static std::vector<T*> OfKind(int kind) {
    std::vector<T*> found;
    for (const auto& o : cCharacterManagerObj.StageObjects)
      if (o->KindNumber == kind) found.push_back(static_cast<T*>(o.get()));
    return found;
  }
  // Runs `frames` frames and records one robot after each.
  // Rows are numbered from `first` (frames since the start) and looked up by that number.
  static std::vector<TraceRow> Trace(const cEnemyObjectBase& robot, int frames, int first = 1) {
    std::vector<TraceRow> rows(static_cast<size_t>(first - 1), TraceRow{});
    for (int t = first; t < first + frames; ++t) {
      Idle(1);
      rows.push_back({t, robot.DrawPosition.x, robot.DrawPosition.y, robot.State, robot.DrawAngle, robot.KindInts[1]});
    }
    return rows;
  }
  static void ExpectRows(const std::vector<TraceRow>& trace, const std::vector<TraceRow>& expected) {
    for (const TraceRow& row : expected) {
      ASSERT_LE(static_cast<size_t>(row.frame), trace.size());
      EXPECT_EQ(trace[static_cast<size_t>(row.frame - 1)], row);
    }
  }
};

TEST_F(RobotTrace, TurnsBackAtTheCentreOfEachEdgeCell) {
  Load("edges");
  const std::vector<NormalKarakuriRobo*> robots = Robots();
  ASSERT_EQ(robots.size(), 4u);
  Start();
  std::vector<std::vector<TraceRow>> traces(4);
  for (int t = 1; t <= 42; ++t) {
    Idle(1);
    for (size_t i = 0; i < 4; ++i) {
      const NormalKarakuriRobo& r = *robots[i];
      traces[i].push_back({t, r.DrawPosition.x, r.DrawPosition.y, r.State, r.DrawAngle, r.KindInts[1]});
    }
  }
  // Right: column 9 to the edge cell 11 in 40 frames, then back.
  ExpectRows(traces[0], {{39, 1016, 220, 6, 0, 0}, {40, 1020, 220, 4, 32768, 0}, {41, 1016, 220, 4, 32768, 0}});
  // Down to row 8 of the nine rows, then up; the top test that follows at once leaves it going up.
  ExpectRows(traces[1], {{39, 300, 776, 2, 16384, 0}, {40, 300, 780, 8, 49152, 0}, {41, 300, 776, 8, 49152, 0}});
  // Left: column 2 to column 0 in 40 frames.
  ExpectRows(traces[2], {{39, 144, 380, 4, 32768, 0}, {40, 140, 380, 6, 0, 0}, {41, 144, 380, 6, 0, 0}});
  // Up: row 2 to row 0 in 40 frames.
  ExpectRows(traces[3], {{39, 540, 144, 8, 49152, 0}, {40, 540, 140, 2, 16384, 0}, {41, 540, 144, 2, 16384, 0}});
}

TEST_F(RobotTrace, TurnsBackAtTheCentreOfTheCellBeforeAWall) {
  Load("wall");
  Start();
  const auto trace = Trace(*Robots()[0], 45);
  ExpectRows(trace, {{40, 700, 460, 6, 0, 0}, {41, 700, 460, 4, 32768, 0}, {42, 696, 460, 4, 32768, 0}});
}

TEST_F(RobotTrace, GearsTurnInThirteenFramesAndOnlyAfterTwelveFramesOfWalking) {
  Load("gears");
  Start();
  NormalKarakuriRobo& robot = *Robots()[0];
  const auto gears = OfKind(43);
  ASSERT_EQ(gears.size(), 3u);
  const auto trace = Trace(robot, 40);
  // The first gear: centred, turning down with the angle rising (mode 1); its plate spins the same way.
  ExpectRows(trace, {{39, 456, 460, 6, 0, 0}, {40, 460, 460, 2, 0, 1}});
  EXPECT_EQ(gears[0]->KindInts[1], 1);
  EXPECT_EQ(gears[0]->FragileState, fragile_state::kBroken);
  const auto more = Trace(robot, 60, 41);
  ExpectRows(more, {{41, 460, 460, 2, 1200, 1},
                    {52, 460, 460, 2, 14400, 1},
                    {53, 460, 464, 2, 16384, 0},  // snapped on the 13th frame and walks on
                    // The second gear, one cell on: turns right with the angle falling (mode 2).
                    {72, 460, 540, 6, 16384, 2},
                    {73, 460, 540, 6, 15184, 2},
                    {85, 464, 540, 6, 0, 0},
                    // The third points the robot's own way: passed unchanged but used up.
                    {100, 524, 540, 6, 0, 0}});
  EXPECT_EQ(gears[1]->KindInts[1], 2);
  EXPECT_EQ(gears[1]->FragileState, fragile_state::kSturdy);
  Idle(30);
  EXPECT_EQ(gears[2]->FragileState, fragile_state::kBroken);
  EXPECT_EQ(robot.State, 6);
}

TEST_F(RobotTrace, AGearDoesNotTurnARobotThatTurnedLessThanTwelveFramesAgo) {
  Load("gears");
  Start();
  NormalKarakuriRobo& robot = *Robots()[0];
  cEnemyObjectBase& gear = *OfKind(43)[0];
  Idle(53);  // turned down on the first gear and walking again
  ASSERT_EQ(robot.KindInts[1], 0);
  ASSERT_EQ(robot.State, 2);
  gear.State = 4;  // the gear it stands on now points elsewhere
  gear.FragileState = fragile_state::kSturdy;
  Idle(3);
  EXPECT_EQ(robot.State, 2);
  EXPECT_EQ(robot.KindInts[1], 0);
}

TEST_F(RobotTrace, ABeltCarriesTenFramesOfEightPixelsThenTheRobotWalksItsOwnWay) {
  Load("belt");
  Start();
  NormalKarakuriRobo& upper = *Robots()[0];
  NormalKarakuriRobo& lower = *Robots()[1];
  const auto belts = OfKind(24);
  std::vector<TraceRow> a, b;
  for (int t = 1; t <= 95; ++t) {
    Idle(1);
    a.push_back({t, upper.DrawPosition.x, upper.DrawPosition.y, upper.State, upper.DrawAngle, upper.KindInts[1]});
    b.push_back({t, lower.DrawPosition.x, lower.DrawPosition.y, lower.State, lower.DrawAngle, lower.KindInts[1]});
  }
  ExpectRows(a, {{40, 460, 460, 6, 0, 0}, {41, 460, 468, 6, 0, 0}, {50, 460, 540, 6, 0, 0}, {51, 464, 540, 6, 0, 0}});
  EXPECT_EQ(belts[0]->FragileState, fragile_state::kBroken);
  // Pushed right by the first belt; the belt with no direction pushes the same way again.
  ExpectRows(b, {{40, 460, 700, 6, 0, 0}, {50, 540, 700, 6, 0, 0}, {60, 580, 700, 6, 0, 0}});
  EXPECT_EQ(lower.PushDirection, 6);
  EXPECT_EQ(b[94].x, CellCentre(7) + 4 * 15);
}

TEST_F(RobotTrace, ABoundFloorJumpsTwoCellsOverWallsAndPiecesButNotTheEdge) {
  Load("bound");
  Start();
  const auto robots = Robots();
  const auto floors = OfKind(44);
  std::vector<TraceRow> overWall, atEdge;
  float lowest = 0.0f;
  for (int t = 1; t <= 82; ++t) {
    Idle(1);
    const NormalKarakuriRobo& r = *robots[0];
    overWall.push_back({t, r.DrawPosition.x, r.DrawPosition.y, r.State, r.DrawAngle, r.JumpCountdown});
    const NormalKarakuriRobo& e = *robots[2];
    atEdge.push_back({t, e.DrawPosition.x, e.DrawPosition.y, e.State, e.DrawAngle, e.JumpCountdown});
    lowest = std::min(lowest, r.DrawOffsetY);
    if (t == 40) {
      EXPECT_EQ(floors[0]->KindInts[1], 1);
      EXPECT_EQ(floors[0]->KindInts[2], 3000);
    }
  }
  // The mode column holds the jump countdown here.
  ExpectRows(overWall, {{40, 460, 460, 6, 0, 40}, {60, 540, 460, 6, 0, 20}, {80, 620, 460, 6, 0, 0},
                        {82, 628, 460, 6, 0, 0}});
  EXPECT_LT(lowest, -60.0f);
  EXPECT_EQ(robots[0]->DrawOffsetY, 0.0f);
  // Over the spiked ball unharmed.
  EXPECT_EQ(robots[1]->RunState, 1);
  EXPECT_GT(robots[1]->DrawPosition.x, CellCentre(4) + 40);
  // The edge turns a jumping robot back.
  ExpectRows(atEdge, {{60, 1020, 300, 4, 32768, 20}, {80, 940, 300, 4, 32768, 0}});
  EXPECT_EQ(floors[2]->FragileState, fragile_state::kBroken);
}

TEST_F(RobotTrace, ALoneWarpPointFadesTheRobotOutAndBackOnItsOwnCell) {
  Load("warp_one");
  Start();
  NormalKarakuriRobo& robot = *Robots()[0];
  std::vector<int> alpha;
  std::vector<TraceRow> trace;
  for (int t = 1; t <= 90; ++t) {
    Idle(1);
    trace.push_back({t, robot.DrawPosition.x, robot.DrawPosition.y, robot.State, robot.DrawAngle, robot.KindInts[1]});
    alpha.push_back(robot.RobotAlpha);
  }
  ExpectRows(trace, {{40, 460, 460, 6, 0, 5}, {52, 460, 460, 6, 0, 5}, {53, 460, 460, 6, 0, 6},
                     {64, 460, 460, 6, 0, 6}, {65, 464, 460, 6, 0, 0}, {90, 564, 460, 6, 0, 0}});
  EXPECT_EQ(alpha[51], 15);
  EXPECT_EQ(alpha[52], 20);
  EXPECT_EQ(alpha[64], 255);
  EXPECT_EQ(robot.WarpDestination.x, 460.0f);
}

// Undone in the middle of its fade, the robot starts the next run walking from its own cell.
TEST_F(RobotTrace, AWarpUndoneMidFadeDoesNotCarryIntoTheNextRun) {
  Load("warp_three");
  NormalKarakuriRobo& robot = *Robots()[0];
  Start();
  Idle(45);
  ASSERT_EQ(robot.KindInts[1], 5);
  Frame(1500, 500, 0, 1);  // undo
  Idle(1);
  ASSERT_EQ(robot.RunState, 0);
  Start();
  const auto trace = Trace(robot, 2);
  ExpectRows(trace, {{1, CellCentre(2) + 4, CellCentre(4), 6, 0, 0}, {2, CellCentre(2) + 8, CellCentre(4), 6, 0, 0}});
  EXPECT_EQ(robot.RobotAlpha, 255);
}

TEST_F(RobotTrace, OfThreeWarpPointsTheLastListedIsTheDestinationAndOnlyTheEnteredOneBreaks) {
  Load("warp_three");
  Start();
  NormalKarakuriRobo& robot = *Robots()[0];
  const auto warps = OfKind(41);  // list order: (7, 1), (4, 4) fragile, (9, 7) fragile
  ASSERT_EQ(warps.size(), 3u);
  Idle(40);
  EXPECT_EQ(robot.KindInts[1], 5);
  EXPECT_EQ(robot.WarpDestination.x, CellCentre(9));
  EXPECT_EQ(robot.WarpDestination.y, CellCentre(7));
  EXPECT_EQ(warps[1]->FragileState, fragile_state::kBroken);
  EXPECT_EQ(warps[2]->FragileState, fragile_state::kFragile);
  Idle(13);
  EXPECT_EQ(robot.DrawPosition.x, CellCentre(9));
  EXPECT_EQ(robot.DrawPosition.y, CellCentre(7));
  // Out to the edge and back onto the fragile exit: it breaks, and the broken first one (still in the
  // list, run state 0) is the last candidate, so the robot comes out there.
  int frames = 0;
  while (robot.KindInts[1] != 5 && frames++ < 200) Idle(1);
  ASSERT_EQ(robot.KindInts[1], 5);
  EXPECT_EQ(warps[2]->FragileState, fragile_state::kBroken);
  EXPECT_EQ(robot.WarpDestination.x, CellCentre(4));
  EXPECT_EQ(robot.WarpDestination.y, CellCentre(4));
}

TEST_F(RobotTrace, ATouchBrakeBlockSendsTheRobotBackAndBreaks) {
  Load("touch_brake");
  Start();
  NormalKarakuriRobo& robot = *Robots()[0];
  cEnemyObjectBase& block = *OfKind(23)[0];
  ASSERT_EQ(GridCellAt(4, 4), 1);
  const auto trace = Trace(robot, 26);
  // Its box reaches more than 8 pixels into the block's on the frame it stands 68 pixels short.
  ExpectRows(trace, {{23, 392, 460, 6, 0, 0}, {24, 392, 460, 4, 32768, 0}, {25, 388, 460, 4, 32768, 0}});
  EXPECT_EQ(block.RunState, 2);
  EXPECT_EQ(GridCellAt(4, 4), 0);
}

class RobotHazard : public RobotTrace, public ::testing::WithParamInterface<const char*> {};

// A robot destroyed with an onigiri ends the run; the destroyed state replaces the start's undo step,
// so one undo brings back the arrangement before the run.
TEST_P(RobotHazard, DestroyedWhileCarryingEndsTheRunAndOneUndoRestores) {
  Load(GetParam());
  NormalKarakuriRobo& robot = *Robots()[0];
  cEnemyObjectBase& onigiri = *OfKind(6)[0];
  cEnemyObjectBase& hazard = *OfKind(GetParam() == std::string("bomb") ? 46 : 45)[0];
  const Vec2f start = robot.DrawPosition;
  const int stepsBefore = g_UndoStepCounter;
  Start();
  EXPECT_EQ(g_UndoStepCounter, stepsBefore + 1);
  int frames = 0;
  while (robot.RunState == 1 && frames++ < 200) Idle(1);
  EXPECT_EQ(robot.RunState, 2);
  EXPECT_EQ(onigiri.State, 4);
  EXPECT_EQ(hazard.RunState, GetParam() == std::string("bomb") ? 2 : 0);
  EXPECT_EQ(g_StagePlayState.RunFinished, 1);
  EXPECT_EQ(g_StagePlaySubState, kStageRunning);
  EXPECT_EQ(g_PortraitExpression, 4);
  EXPECT_EQ(g_UndoStepCounter, stepsBefore + 1);
  EXPECT_EQ(robot.DrawPosition.x, CellCentre(5) - 24);  // destroyed within 30 pixels

  Idle(70);  // the fall and its landing sounds
  Frame(1500, 500, 0, 1);
  Idle(1);
  EXPECT_EQ(g_UndoStepCounter, stepsBefore);
  EXPECT_EQ(g_StagePlaySubState, kStageEdit);
  EXPECT_EQ(robot.RunState, 0);
  EXPECT_EQ(robot.DrawPosition.x, start.x);
  EXPECT_EQ(onigiri.State, 0);
  EXPECT_EQ(onigiri.DrawPosition.x, CellCentre(3));
  EXPECT_EQ(hazard.RunState, 0);
  EXPECT_EQ(g_OnigiriRemaining, 1);
}

INSTANTIATE_TEST_SUITE_P(SpikedBallAndBomb, RobotHazard, ::testing::Values("spiked_ball", "bomb"));

TEST_F(RobotTrace, DestroyedEmptyHandedWithAnotherRobotIdleReturnsToEditing) {
  Load("spiked_empty");
  Start();
  NormalKarakuriRobo& robot = *Robots()[0];
  const int steps = g_UndoStepCounter;
  int frames = 0;
  while (robot.RunState == 1 && frames++ < 200) Idle(1);
  EXPECT_EQ(robot.RunState, 2);
  EXPECT_EQ(g_StagePlaySubState, kStageEdit);
  EXPECT_EQ(g_StagePlayState.RunFinished, 0);
  EXPECT_EQ(g_UndoStepCounter, steps) << "the destroyed state replaces the newest step";
}

TEST_F(RobotTrace, AnEmptyHandedDeliveryLowersNothingAndLeavesTheUndoHistoryAlone) {
  Load("ottilie_empty");
  Start();
  NormalKarakuriRobo& robot = *Robots()[0];
  cEnemyObjectBase& ottilie = *OfKind(7)[0];
  const int steps = g_UndoStepCounter;
  int frames = 0;
  while (robot.RunState == 1 && frames++ < 200) Idle(1);
  EXPECT_EQ(robot.RunState, 3);
  EXPECT_EQ(g_OnigiriRemaining, 1);
  EXPECT_EQ(ottilie.State, 1);
  EXPECT_EQ(g_StagePlaySubState, kStageEdit);
  EXPECT_EQ(g_StagePlayState.RunFinished, 0);
  EXPECT_EQ(g_UndoStepCounter, steps);
}

TEST_F(RobotTrace, AMovableRobotJumpsOntoTheRobotBaseAndTheToolColumnClosesUp) {
  Load("robot_base");
  const auto robots = Robots();
  cEnemyObjectBase& base = *OfKind(8)[0];
  cEnemyObjectBase& gear = *OfKind(43)[0];
  EXPECT_EQ(robots[0]->DrawPosition.x, base.DrawPosition.x);
  EXPECT_EQ(robots[0]->DrawPosition.y, base.DrawPosition.y);
  EXPECT_EQ(robots[0]->ToolSlot, -1);
  EXPECT_EQ(g_StagePlayState.RobotOnBase, 1);
  EXPECT_EQ(robots[0]->BaseSeen, 1);
  EXPECT_EQ(robots[1]->BaseSeen, 1);
  EXPECT_EQ(gear.ToolSlot, 0);
  EXPECT_EQ(robots[1]->ToolSlot, 1);
  EXPECT_EQ(std::vector<int>(g_ToolSlots, g_ToolSlots + 4), (std::vector<int>{1, 1, 0, 0}));
  // Neither robot can be dragged while one stands on the base.
  const Vec2f other = robots[1]->DrawPosition;
  Drag(base.DrawPosition.x, base.DrawPosition.y, CellCentre(6), CellCentre(6));
  Drag(other.x, other.y, CellCentre(7), CellCentre(7));
  EXPECT_EQ(robots[0]->DrawPosition.x, base.DrawPosition.x);
  EXPECT_EQ(robots[1]->DrawPosition.x, other.x);
}

// Two Ottilie: the one the robot touches shows the delivery, the later one in the stage list receives the
// onigiri; the count drops at the contact, and a delivery that leaves onigiri on the board does not clear.
TEST_F(RobotTrace, OfTwoOttilieTheTouchedOneShowsTheDeliveryAndTheLaterOneReceivesTheOnigiri) {
  Load("two_ottilie");
  NormalKarakuriRobo& robot = *Robots()[0];
  const auto ottilie = OfKind(7);
  const auto onigiri = OfKind(6);
  ASSERT_EQ(ottilie.size(), 2u);
  ASSERT_EQ(g_OnigiriRemaining, 4);
  Start();
  int frames = 0;
  while (robot.RunState == 1 && frames++ < 400) Idle(1);
  ASSERT_EQ(robot.RunState, 3) << "the robot never reached Ottilie";
  EXPECT_EQ(robot.CarriedCount, 3);
  EXPECT_EQ(g_OnigiriRemaining, 1) << "three fewer at the contact";
  EXPECT_EQ(ottilie[0]->State, 1);
  EXPECT_EQ(ottilie[1]->State, 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(onigiri[size_t(k)]->State, 2) << k;
  EXPECT_EQ(onigiri[3]->State, 0);
  EXPECT_NE(g_StagePlaySubState, kStageClear);
  EXPECT_EQ(g_StagePlayState.RunFinished, 1) << "no robot left to run";

  for (int i = 0; i < 300 && (onigiri[0]->State == 2 || onigiri[1]->State == 2 || onigiri[2]->State == 2); ++i)
    Idle(1);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(onigiri[size_t(k)]->State, 3);
    EXPECT_LE(std::fabs(onigiri[size_t(k)]->Position.x - ottilie[1]->DrawPosition.x), 4.0f);
    EXPECT_LE(std::fabs(onigiri[size_t(k)]->Position.y - ottilie[1]->DrawPosition.y), 4.0f);
  }
  EXPECT_EQ(ottilie[1]->State, 0) << "receiving is not touching";
  EXPECT_NE(g_StagePlaySubState, kStageClear);
}

// Thirteen onigiri picked up one by one: the k-th follows eight trail records behind the (k-1)-th, and
// the thirteenth shares the last record; the last delivery clears the stage.
TEST_F(RobotTrace, ThirteenCarriedOnigiriFollowTheTrailAndTheDeliveryClears) {
  Load("thirteen_onigiri");
  NormalKarakuriRobo& robot = *Robots()[0];
  const auto onigiri = OfKind(6);
  ASSERT_EQ(onigiri.size(), 13u);
  ASSERT_EQ(g_OnigiriRemaining, 13);
  Start();
  // Picked up within 30 pixels: the first lies at x 220, reached at a distance of 28.
  const auto trace = Trace(robot, 13);
  EXPECT_EQ(onigiri[0]->State, 0);
  EXPECT_EQ(trace[12].x, 192);
  Idle(1);
  EXPECT_EQ(onigiri[0]->State, 1);
  EXPECT_EQ(robot.CarriedCount, 1);
  EXPECT_EQ(onigiri[0]->KindFloats[0], static_cast<float>(robot.Serial));
  EXPECT_EQ(GridCellAt(1, 0), 0);

  int frames = 0;
  while (onigiri[12]->State == 0 && frames++ < 600) Idle(1);
  ASSERT_EQ(robot.CarriedCount, 13);
  Idle(5);
  for (int k = 1; k <= 13; ++k) {
    const int entry = std::min(8 * k, 99);
    EXPECT_EQ(onigiri[size_t(k - 1)]->Position.x, robot.TrailX[entry]) << k;
    EXPECT_EQ(onigiri[size_t(k - 1)]->Position.y, robot.TrailY[entry]) << k;
    EXPECT_EQ(onigiri[size_t(k - 1)]->KindFloats[2], static_cast<float>(-k)) << "walking down, drawn behind";
  }
  // The delivery's frame also runs the clear's first phase, which may remove the robot and the onigiri:
  // from here on only what is still in the stage list is looked at.
  while (g_StagePlaySubState != kStageClear && frames++ < 800) Idle(1);
  EXPECT_EQ(g_StagePlaySubState, kStageClear);
  EXPECT_EQ(g_OnigiriRemaining, 0);
  for (const cEnemyObjectBase* o : OfKind(7)) EXPECT_EQ(o->State, 2);
  for (const cEnemyObjectBase* o : OfKind(6)) EXPECT_EQ(o->State, 2);
  for (const cEnemyObjectBase* o : OfKind(1)) EXPECT_EQ(o->RunState, 3);
}

}  // namespace
