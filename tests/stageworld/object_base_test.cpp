// The stage object base: construction defaults, placement and the base slots built on it.
#include "stageworld/cEnemyObjectBase.h"

#include <gtest/gtest.h>

namespace {

// Counts the calls of the collision hook so the test can see whether Interact reached it.
class CollisionCounter : public cEnemyObjectBase {
 public:
  int collisions = 0;
  void CollideWithSolids() override { ++collisions; }
};

}  // namespace

TEST(ObjectBase, DefaultsOfANewObject) {
  const cEnemyObjectBase o;
  struct Case { const char* name; float actual; float expected; };
  const Case kCases[] = {
      {"red", float(o.Red), 64},         {"green", float(o.Green), 64},       {"blue", float(o.Blue), 64},
      {"alpha", float(o.Alpha), 255},    {"scale", o.Scale, 1.0f},           {"radius", o.Radius, 40},
      {"half width", o.HalfWidth, 40},   {"half height", o.HalfHeight, 40},  {"tool slot", float(o.ToolSlot), -1},
      {"hit points", o.HitPoints, 1},    {"maximum hit points", o.MaxHitPoints, 1},
      {"experience", float(o.ExperienceValue), 1},
      {"terminal fall speed", o.TerminalFallSpeed, 12}, {"gravity", o.Gravity, 0.5f},
      {"keep vertical speed", float(o.KeepVerticalSpeed), 1}, {"bounce sideways", float(o.BounceSideways), 1},
      {"bounce in view", float(o.BounceInView), 1}, {"ledge support", float(o.LedgeSupport), 1},
      {"solid cell column", float(o.SolidCell.column), -1}, {"solid cell row", float(o.SolidCell.row), -1},
      {"active", float(o.Active), 0},    {"state", float(o.State), 0},       {"run state", float(o.RunState), 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.expected);
  }
  // An undo step recorded before the object existed holds these values; the tool slot reads 1.
  for (int step : {0, 1, 250, kUndoSteps - 1}) {
    SCOPED_TRACE(step);
    EXPECT_EQ(o.Undo.History().ToolSlot[step], 1);
    EXPECT_EQ(o.Undo.History().State[step], 0);
    EXPECT_EQ(o.Undo.History().DrawX[step], 0.0f);
  }
}

TEST(ObjectBase, SetPositionMovesEverythingThatMustShowAtOnce) {
  cEnemyObjectBase o;
  o.HalfWidth = 30;
  o.HalfHeight = 20;
  o.PreviousCell = {4, 7};
  o.Position = {1, 2};
  o.DrawPosition = {3, 4};
  // Position, draw position and spawn point all take the new place; the cell at placement is
  // copied from PreviousCell (4,7). The box is 380 ± 30 by 300 ± 20, giving 350..410 and 280..320.
  o.SetPosition(380, 300);
  EXPECT_EQ(o.Position.x, 380);
  EXPECT_EQ(o.Position.y, 300);
  EXPECT_EQ(o.DrawPosition.x, 380);  // no glide from the old place
  EXPECT_EQ(o.DrawPosition.y, 300);
  EXPECT_EQ(o.SpawnPoint.x, 380);
  EXPECT_EQ(o.SpawnPoint.y, 300);
  EXPECT_EQ(o.CellAtPlacement.column, 4);
  EXPECT_EQ(o.CellAtPlacement.row, 7);
  EXPECT_EQ(o.Box.left, 350);
  EXPECT_EQ(o.Box.right, 410);
  EXPECT_EQ(o.Box.top, 280);
  EXPECT_EQ(o.Box.bottom, 320);
}

TEST(ObjectBase, UpdateAndMoveHorizontalRebuildTheBox) {
  cEnemyObjectBase o;
  o.SetPosition(100, 100);
  o.Position = {200, 150};
  // Update builds the box from Position, not from the spawn point: with the default half size of
  // 40, the left edge is 200 - 40 = 160 and the bottom is 150 + 40 = 190.
  o.Update();
  EXPECT_EQ(o.Box.left, 160);
  EXPECT_EQ(o.Box.bottom, 190);
  o.Speed = -2.5f;
  // MoveHorizontal adds Speed to x (200 - 2.5 = 197.5) and rebuilds the box, so the right edge is
  // 197.5 + 40 = 237.5.
  o.MoveHorizontal();
  EXPECT_EQ(o.Position.x, 197.5f);
  EXPECT_EQ(o.Box.right, 237.5f);
}

TEST(ObjectBase, FallAwayFallsFromRestAtLeast) {
  struct Case { const char* name; float verticalSpeed; float expected; };
  // A rising or resting object starts falling at 0.1, and a falling one gains 0.1 (2 becomes 2.1).
  // The new speed is then added to y, while the box keeps its placed bottom at 50 + 40 = 90.
  const Case kCases[] = {{"rising", -3, 0.1f}, {"at rest", 0, 0.1f}, {"falling", 2, 2.1f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    cEnemyObjectBase o;
    o.SetPosition(0, 50);
    o.VerticalSpeed = c.verticalSpeed;
    o.FallAway();
    EXPECT_FLOAT_EQ(o.VerticalSpeed, c.expected);
    EXPECT_FLOAT_EQ(o.Position.y, 50 + c.expected);
    EXPECT_EQ(o.Box.bottom, 90);  // the box is the caller's business
  }
}

TEST(ObjectBase, InteractCollidesOnlyWhenAliveAndNotInert) {
  struct Case { const char* name; uint8_t inert; float hitPoints; int collisions; };
  // The hook is called only when the object is not inert and has hit points above zero; 0 and -2
  // both skip it.
  const Case kCases[] = {{"alive", 0, 1, 1}, {"inert", 1, 1, 0}, {"dead", 0, 0, 0}, {"below zero", 0, -2, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CollisionCounter o;
    o.Inert = c.inert;
    o.HitPoints = c.hitPoints;
    o.Interact();
    EXPECT_EQ(o.collisions, c.collisions);
  }
}
