// The scroll path-point follower alone (no map id makes its points): the three approach modes, the mode
// and speed taken on arrival, the angle toward the next point, and an exhausted or foreign chain.
#include <gtest/gtest.h>

#include "engine/angles_random.h"
#include "stage_world_fixture.h"
#include "stageworld/path_points.h"
#include "world_step.h"

namespace {

class PathPointTest : public StageWorldTest {
 protected:
  // The global follower is cleared before and after each test, so no group, index or speed leaks
  // between tests.
  void SetUp() override {
    StageWorldTest::SetUp();
    ResetPathFollower();
  }
  void TearDown() override {
    ResetPathFollower();
    StageWorldTest::TearDown();
  }
  // Makes one path point. ParameterA holds its group, State its index in the chain, Speed the
  // scroll speed taken on arrival, and KindInts[4] the mode taken on arrival.
  static cEnemyObjectBase& Point(int group, int index, float x, float y, float speed, int nextMode) {
    cEnemyObjectBase& point = AddPlainObject(kPathPointKind, x, y);
    point.ParameterA = float(group);
    point.State = index;
    point.Speed = speed;
    point.KindInts[4] = nextMode;
    return point;
  }
};

TEST_F(PathPointTest, ArrivalByApproachMode) {
  struct Case {
    const char* name;
    int mode;
    float scrollSpeed;
    float dx, dy;  // from the camera to the point
    bool arrives;
  };
  // Mode 1 arrives within twice the scroll speed in straight distance. (12, 16) is 20 = 2 x 10,
  // while (12, 16.5) is about 20.4. Modes 2 and 3 compare only |dy| or |dx| with 80. Both limits
  // are inclusive.
  const Case kCases[] = {
      {"both axes: within two frames", 1, 10, 12, 16, true},  // distance 20
      {"both axes: just beyond", 1, 10, 12, 16.5f, false},
      {"both axes: stopped scroll", 1, 0, 0, 0, true},
      {"vertical: y within 80, x far", 2, 0, 900, -80, true},
      {"vertical: y beyond 80", 2, 0, 0, 81, false},
      {"horizontal: x within 80, y far", 3, 0, 80, 900, true},
      {"horizontal: x beyond 80", 3, 0, -81, 0, false},
      {"unknown mode never arrives", 4, 100, 0, 0, false},
  };
  for (const Case& c : kCases) {
    ResetStageWorld();
    g_CameraX = 300;
    g_CameraY = 200;
    g_PathFollower = {.Group = 2, .ReachedIndex = 0, .ScrollSpeed = c.scrollSpeed, .ScrollAngle = 0,
                      .ApproachMode = c.mode};
    Point(2, 1, 300 + c.dx, 200 + c.dy, 7, 0);
    FollowPathPoints();
    EXPECT_EQ(g_PathFollower.ReachedIndex, c.arrives ? 1 : 0) << c.name;
    // In every case the angle becomes Atan2Float(dx, dy), the direction from the camera to this
    // point, whether or not it arrives.
    EXPECT_EQ(g_PathFollower.ScrollAngle, Atan2Float(c.dx, c.dy)) << c.name;
    // On arrival the follower takes the point's speed of 7; otherwise it keeps its own.
    EXPECT_EQ(g_PathFollower.ScrollSpeed, c.arrives ? 7.0f : c.scrollSpeed) << c.name;
  }
}

TEST_F(PathPointTest, TheModeTakenOnArrival) {
  struct Case {
    int mode, pointMode, after;
  };
  // The point's own mode when it is 2 or 3; otherwise both axes.
  const Case kCases[] = {{2, 3, 3}, {3, 2, 2}, {1, 2, 2}, {2, 0, 1}, {3, 5, 1}, {1, 1, 1}};
  for (const Case& c : kCases) {
    ResetStageWorld();
    // ReachedIndex 4 makes index 5 the next point. The ASSERT checks it was reached before the
    // mode is compared.
    g_PathFollower = {.Group = 0, .ReachedIndex = 4, .ScrollSpeed = 1, .ScrollAngle = 0, .ApproachMode = c.mode};
    Point(0, 5, 0, 0, 3, c.pointMode);
    FollowPathPoints();
    ASSERT_EQ(g_PathFollower.ReachedIndex, 5);
    EXPECT_EQ(g_PathFollower.ApproachMode, c.after) << c.mode << " then " << c.pointMode;
  }
}

TEST_F(PathPointTest, OnlyTheNextPointOfTheGroupCounts) {
  g_PathFollower = {.Group = 1, .ReachedIndex = 1, .ScrollSpeed = 5, .ScrollAngle = 123, .ApproachMode = 1};
  Point(1, 1, 0, 0, 9, 0);  // already reached
  Point(2, 2, 0, 0, 9, 0);  // another group
  Point(1, 3, 0, 0, 9, 0);  // one too far
  FollowPathPoints();
  EXPECT_EQ(g_PathFollower.ReachedIndex, 1);
  EXPECT_EQ(g_PathFollower.ScrollSpeed, 0.0f) << "no next point: the scroll stops";
  // With no next point, the angle is cleared to 0 along with the speed.
  EXPECT_EQ(g_PathFollower.ScrollAngle, 0);

  // Indices 2 and 3 are now both present. Each call advances at most one index and takes that
  // point's speed, so point 3's speed of 4 shows only after the second call.
  Point(1, 2, 0, 0, 9, 0);
  Point(1, 3, 0, 0, 4, 0);
  g_PathFollower.ScrollSpeed = 5;
  FollowPathPoints();
  EXPECT_EQ(g_PathFollower.ReachedIndex, 2) << "one point a step, though the one after is also at hand";
  FollowPathPoints();
  EXPECT_EQ(g_PathFollower.ReachedIndex, 3);
  EXPECT_EQ(g_PathFollower.ScrollSpeed, 4.0f);
}

}  // namespace
