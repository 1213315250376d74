// The push-out of stage objects from solid hit boxes and objects, the landing bounce and the bullet test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "records/player.h"
#include "stage_world_fixture.h"

namespace {

using CollisionTest = StageWorldTest;

CharacterManager& World() { return cCharacterManagerObj; }

// An 80 x 80 solid map hit box at a grid cell (centre = cell x 80 + 140).
cMapHitObjectBase& AddHitBox(int column, int row) {
  auto box = std::make_unique<cMapHitObjectBase>();
  box->Solid = 1;
  box->PlaceAtCell(column, row);
  // The reference is taken before the move: the unique_ptr is moved into HitBoxes, but the object
  // it points to stays where it is on the heap, so the returned reference stays valid even if
  // HitBoxes grows.
  cMapHitObjectBase& added = *box;
  World().HitBoxes.push_back(std::move(box));
  return added;
}

// An 80 x 80 object that moved from `from` to `to` this frame.
cEnemyObjectBase Mover(Vec2f from, Vec2f to, float verticalSpeed = 0.0f) {
  cEnemyObjectBase o;
  o.Serial = 99;
  // DrawPosition holds where the object was last frame and Position where it is now, and the
  // expected results below depend on both, so both are set before UpdateBox builds Box from
  // Position.
  o.DrawPosition = from;
  o.Position = to;
  o.VerticalSpeed = verticalSpeed;
  o.UpdateBox();
  return o;
}

// The hit box of cell (2, 3) spans x 260..340 and y 340..420; its centre is (300, 380).
struct PushCase {
  const char* name;
  Vec2f from, to;
  float verticalSpeed;
  CellPos takenCell;  // (-1, -1): none
  Vec2f expected;
  // The four flags are the expected values of Landed, Standing, BlockedLeft and BlockedRight after
  // CollideWithSolids.
  bool landed, standing, blockedLeft, blockedRight;
};

// Each row is traced against the cell (2, 3) box. An 80-tall mover has half height 40, so at y 300
// its bottom is 340, exactly the box top, and it is left alone; at 305 it overlaps by 5 and goes
// back to 300. For ceilings the box row k is 3: a taken cell at k + 2 or k - 2 cancels the push,
// but one at k + 1 does not. On the sides a taken cell at column 1 or column 4 cancels the push,
// while column 3 is not read.
const PushCase kPushCases[] = {
    {"exact touch on top is not pushed", {300, 295}, {300, 300}, 5, {-1, -1}, {300, 300}, false, false, false, false},
    {"lands with the cell above free", {300, 300}, {300, 305}, 5, {-1, -1}, {300, 300}, true, false, false, false},
    {"no landing below a taken cell", {300, 300}, {300, 305}, 5, {2, 2}, {300, 305}, false, false, false, false},
    {"stops at the ceiling", {300, 460}, {300, 455}, -5, {-1, -1}, {300, 460}, false, true, false, false},
    {"ceiling ignored with k + 2 taken", {300, 460}, {300, 455}, -5, {2, 5}, {300, 455}, false, false, false, false},
    {"ceiling ignored with k - 2 taken", {300, 460}, {300, 455}, -5, {2, 1}, {300, 455}, false, false, false, false},
    {"ceiling kept with k + 1 taken", {300, 460}, {300, 455}, -5, {2, 4}, {300, 460}, false, true, false, false},
    {"blocked from the left", {220, 380}, {225, 380}, 0, {-1, -1}, {220, 380}, false, false, false, true},
    {"seam on the left is passed", {220, 380}, {225, 380}, 0, {1, 3}, {225, 380}, false, false, false, false},
    {"blocked from the right", {380, 380}, {375, 380}, 0, {-1, -1}, {380, 380}, false, false, true, false},
    {"seam two columns right is passed", {380, 380}, {375, 380}, 0, {4, 3}, {375, 380}, false, false, false, false},
    {"next column is not read for 80 wide", {380, 380}, {375, 380}, 0, {3, 3}, {380, 380}, false, false, true, false},
};

TEST_F(CollisionTest, PushOutFromHitBoxes) {
  for (const PushCase& c : kPushCases) {
    SCOPED_TRACE(c.name);
    // The loop shares one world, so each case resets it; otherwise hit boxes and taken cells from
    // earlier rows would add up.
    ResetStageWorld();
    AddHitBox(2, 3);
    if (c.takenCell.column >= 0) SetGridCell(c.takenCell.column, c.takenCell.row, 1);
    cEnemyObjectBase o = Mover(c.from, c.to, c.verticalSpeed);
    o.CollideWithSolids();
    EXPECT_FLOAT_EQ(o.Position.x, c.expected.x);
    EXPECT_FLOAT_EQ(o.Position.y, c.expected.y);
    EXPECT_EQ(o.Landed, c.landed);
    EXPECT_EQ(o.Standing, c.standing);
    EXPECT_EQ(o.BlockedLeft, c.blockedLeft);
    EXPECT_EQ(o.BlockedRight, c.blockedRight);
    // Whether or not a push happened, Box must follow the final Position, so its top is Position.y
    // minus the half height 40.
    EXPECT_FLOAT_EQ(o.Box.top, o.Position.y - 40.0f);
  }
}

TEST_F(CollisionTest, SideBlockReversesSpeedAndSetsTheTouchFlags) {
  AddHitBox(2, 3);
  cEnemyObjectBase o = Mover({220, 380}, {225, 380});
  // The mover goes right from x 220 to 225 with Speed 5. Blocking it also negates Speed to -5 and
  // records the contact in SideContact and in both Touching entries.
  o.Speed = 5.0f;
  o.CollideWithSolids();
  EXPECT_FLOAT_EQ(o.Speed, -5.0f);
  EXPECT_EQ(o.SideContact, 1);
  EXPECT_EQ(o.Touching[0], 1);
  EXPECT_EQ(o.Touching[1], 1);
}

// A 60-pixel-tall solid reads only the cell below its own (k + 1) for the ceiling.
TEST_F(CollisionTest, CeilingOfOtherHeightsReadsTheNextRow) {
  auto& box = AddHitBox(2, 3);
  box.HalfSize = 30;
  box.SetCentre(300, 380);  // y 350..410
  SetGridCell(2, 5, 1);
  // Rising from 455 to 445 puts the mover's top at 405, 5 inside the box bottom 410, so it goes
  // back to 450. For a box of this height, the taken cell at row 5 (k + 2) does not cancel the
  // push.
  cEnemyObjectBase free = Mover({300, 455}, {300, 445}, -5);
  free.CollideWithSolids();
  EXPECT_FLOAT_EQ(free.Position.y, 450.0f);
  // Taking row 4 (k + 1) now cancels the ceiling, so the second mover keeps y 445.
  SetGridCell(2, 4, 1);
  cEnemyObjectBase blocked = Mover({300, 455}, {300, 445}, -5);
  blocked.CollideWithSolids();
  EXPECT_FLOAT_EQ(blocked.Position.y, 445.0f);
}

// Neighbour reads beyond the grid (row -1, column -1, columns 30 and beyond) read as free.
TEST_F(CollisionTest, NeighboursBeyondTheGridReadAsFree) {
  struct Case {
    const char* name;
    CellPos cell;
    float dx, dy;  // where the mover comes from, relative to the box centre
    float expectedDx, expectedDy;
  };
  // Each mover starts 80 from the box centre, edge to edge with it, and steps 5 towards it. Each
  // expected offset equals the start offset, so every case must be pushed back, which only happens
  // when the neighbour read beyond the grid edge counts as free.
  const Case kCases[] = {
      {"landing on row 0", {3, 0}, 0, -80, 0, -80},
      {"from the left of column 0", {0, 3}, -80, 0, -80, 0},
      {"from the right of column 29", {29, 3}, 80, 0, 80, 0},
      {"on cell 35 of a wide map", {35, 3}, 80, 0, 80, 0},
      {"below row 0", {3, 0}, 0, 80, 0, 80},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    const cMapHitObjectBase& box = AddHitBox(c.cell.column, c.cell.row);
    const Vec2f centre = box.Centre;
    // A box below gets a +5 step and a box above a -5 step, and sideways cases get 0. The same
    // vertical step is passed as VerticalSpeed, so the fall or rise agrees with the motion.
    const float step = c.dy < 0 ? 5.0f : (c.dy > 0 ? -5.0f : 0.0f);
    const float stepX = c.dx < 0 ? 5.0f : (c.dx > 0 ? -5.0f : 0.0f);
    cEnemyObjectBase o = Mover({centre.x + c.dx, centre.y + c.dy}, {centre.x + c.dx + stepX, centre.y + c.dy + step},
                               step);
    o.CollideWithSolids();
    EXPECT_FLOAT_EQ(o.Position.x, centre.x + c.expectedDx);
    EXPECT_FLOAT_EQ(o.Position.y, centre.y + c.expectedDy);
  }
}

TEST_F(CollisionTest, RobotsAreSolidToOthersAndOneWayFloorsToWhoUsesThem) {
  struct Case {
    const char* name;
    int kindNumber;
    uint8_t oneWay;
    uint8_t passes;
    bool lands;
  };
  // The other object is centred at (300, 380), so the mover going from 300 to 305 overlaps its top
  // by 5. Kind 1 stops it even with OneWay 0, and kind 6 with OneWay 0 does not. A OneWay object
  // stops it unless PassesOneWayFloors is set.
  const Case kCases[] = {
      {"robot with solid byte 0", 1, 0, 0, true},
      {"other kind with solid byte 0", 6, 0, 0, false},
      {"one-way floor", 22, 1, 0, true},
      {"one-way floor with the pass flag", 22, 1, 1, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    auto other = std::make_unique<cEnemyObjectBase>();
    other->Serial = 1;
    other->KindNumber = c.kindNumber;
    other->OneWay = c.oneWay;
    other->SetPosition(300, 380);
    World().StageObjects.push_back(std::move(other));
    cEnemyObjectBase o = Mover({300, 300}, {300, 305}, 5);
    o.KindNumber = 20;
    o.PassesOneWayFloors = c.passes;
    o.CollideWithSolids();
    EXPECT_EQ(o.Landed, c.lands);
    EXPECT_FLOAT_EQ(o.Position.y, c.lands ? 300.0f : 305.0f);
  }
}

TEST_F(CollisionTest, DefeatedKillableObjectsAreNotPushed) {
  AddHitBox(2, 3);
  cEnemyObjectBase o = Mover({300, 300}, {300, 305}, 5);
  // Killable with zero HitPoints counts as defeated. Such an object is left at 305, inside the
  // box, instead of being landed at 300.
  o.Killable = 1;
  o.HitPoints = 0.0f;
  o.CollideWithSolids();
  EXPECT_FLOAT_EQ(o.Position.y, 305.0f);
}

TEST(LandWithBounce, RestitutionAndWallRule) {
  struct Case {
    const char* name;
    float restitution, verticalSpeed;
    int wall;
    float expected;
  };
  // With no wall contact the speed becomes minus restitution times speed (0.9 x 5 = -4.5), but 0.9
  // x 0.5 = 0.45 is cut to 0. With WallContacts[1] set, a speed of 5 is kept and only a crawl of
  // 0.3 is zeroed. Every case ends with Landed set and Bounced cleared.
  const Case kCases[] = {
      {"bounces back at 0.9", 0.9f, 5.0f, 0, -4.5f},     {"a small bounce stops", 0.9f, 0.5f, 0, 0.0f},
      {"no restitution stops", 0.0f, 5.0f, 0, 0.0f},     {"at a wall the speed stays", 0.9f, 5.0f, 1, 5.0f},
      {"at a wall a crawl stops", 0.9f, 0.3f, 1, 0.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    cEnemyObjectBase o;
    o.Restitution = c.restitution;
    o.VerticalSpeed = c.verticalSpeed;
    o.WallContacts[1] = c.wall;
    o.Bounced = 1;
    o.LandWithBounce();
    EXPECT_FLOAT_EQ(o.VerticalSpeed, c.expected);
    EXPECT_EQ(o.Landed, 1);
    EXPECT_EQ(o.Bounced, 0);
  }
}

// Arms an entry of the shared BulletPool in place and returns a reference to it. HitPoints starts
// at 3, so a test can see a hit take one point.
EnemyBullet& ArmBullet(int index, Vec2f at, int damage, float radius = 10.0f) {
  EnemyBullet& b = World().BulletPool[static_cast<size_t>(index)];
  b.Active = 1;
  b.BulletDamage = damage;
  b.Radius = radius;
  b.DrawPosition = at;
  b.HitPoints = 3.0f;
  return b;
}

cEnemyObjectBase Target() {
  cEnemyObjectBase o;
  // A circle target with radius 40 at (500, 500); the bullet radius defaults to 10, so circle hits
  // reach 50 from the centre.
  o.Radius = 40.0f;
  o.SetPosition(500, 500);
  return o;
}

TEST_F(CollisionTest, BulletHitModesAtTheirEdges) {
  struct Case {
    const char* name;
    uint8_t box, rotated;
    int heading;
    float halfWidth, halfHeight;
    Vec2f bullet;
    bool hit;
  };
  // For a circle, the hit test includes equality: 40 + 10 = 50 reaches x 550, and 550.5 misses.
  // For a box, the object spans 460..540 and the bullet square at 450 spans 440..460, so merely
  // touching is not a hit. Heading 16384 is a quarter turn, which stands the 60 x 20 box upright.
  // Its half height of 60 plus 10 then reaches y 570, and the same box unturned does not. When
  // both flags are set, the rotated test is used.
  const Case kCases[] = {
      {"circle at the sum of radii", 0, 0, 0, 40, 40, {550, 500}, true},
      {"circle just beyond", 0, 0, 0, 40, 40, {550.5f, 500}, false},
      {"box: squares touching", 1, 0, 0, 40, 40, {450, 500}, false},
      {"box: squares overlapping", 1, 0, 0, 40, 40, {450.5f, 500}, true},
      {"rotated box turned a quarter", 0, 1, 16384, 60, 20, {500, 570}, true},
      {"rotated box just beyond", 0, 1, 16384, 60, 20, {500, 570.5f}, false},
      {"unturned box misses the same point", 0, 1, 0, 60, 20, {500, 570}, false},
      {"rotated wins over box", 1, 1, 16384, 60, 20, {500, 570}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    cEnemyObjectBase o = Target();
    o.BoxCollision = c.box;
    o.RotatedBoxCollision = c.rotated;
    o.Heading = c.heading;
    o.HalfWidth = c.halfWidth;
    o.HalfHeight = c.halfHeight;
    o.UpdateBox();
    ArmBullet(0, c.bullet, 3);
    o.CheckBulletHits();
    EXPECT_EQ(o.BulletHit, c.hit);
    // LastHitDamage takes the damage of the bullet that hit, 3, and stays 0 on a miss.
    EXPECT_EQ(o.LastHitDamage, c.hit ? 3 : 0);
  }
}

TEST_F(CollisionTest, LastHittingBulletWinsAndPoolEndIsNotTested) {
  cEnemyObjectBase o = Target();
  o.Killable = 1;
  // Entry kStartBulletRingSize lies past the ring, so it is never checked; its HitPoints stays at
  // 3 below.
  ArmBullet(kStartBulletRingSize, {500, 500}, 9);  // the pool's extra entry
  ArmBullet(0, {480, 500}, 3);
  EnemyBullet& last = ArmBullet(5, {500, 470}, 8);
  ArmBullet(7, {500, 470}, 0);  // no damage: never tested
  // Bullets 0 (at 480, 500) and 5 (at 500, 470) both overlap the target. Entry 5 comes later in
  // the pool, so its damage 8, its point y 470 and the downward angle 0x4000 are what remain.
  o.CheckBulletHits();
  EXPECT_EQ(o.BulletHit, 1);
  EXPECT_EQ(o.LastHitDamage, 8);
  EXPECT_FLOAT_EQ(o.HitPoint.y, 470.0f);
  EXPECT_EQ(o.KnockBackAngle, 0x4000);  // from the bullet above towards the object: down
  EXPECT_FLOAT_EQ(last.HitPoints, 2.0f);
  EXPECT_FLOAT_EQ(World().BulletPool[kStartBulletRingSize].HitPoints, 3.0f);

  // This re-arms entry 5 at a new place, and the chained Active = 0 switches it off again. That
  // leaves bullet 0, 20 to the left of the centre, as the only hit on the second pass.
  ArmBullet(5, {520, 500}, 8).Active = 0;
  o.Killable = 0;
  o.CheckBulletHits();
  EXPECT_EQ(o.KnockBackAngle, 0);  // the bullet at 480 pushes it along +x
  EXPECT_FLOAT_EQ(World().BulletPool[0].HitPoints, 2.0f);  // not killable: only the first pass cost a point
}

TEST_F(CollisionTest, MoveByAngleWrapsHugeAngles) {
  cEnemyObjectBase o;
  o.SetPosition(100, 100);
  o.Speed = 10.0f;
  // An angle of 65536 is a full turn, so 3 x 65536 + 16384 is a quarter turn, which points along
  // +y: Speed 10 takes y from 100 to 110 and leaves x at 100.
  o.ParameterA = 65536.0f * 3 + 16384.0f;  // a quarter turn after three full ones
  o.MoveByAngle();
  EXPECT_NEAR(o.Position.x, 100.0f, 1e-3f);
  EXPECT_NEAR(o.Position.y, 110.0f, 1e-3f);
  EXPECT_FLOAT_EQ(o.Box.top, o.Position.y - o.HalfHeight);
  // 1e30 lies far outside int range, yet MoveByAngleKeepVy must still leave x finite.
  o.ParameterA = 1e30f;
  o.MoveByAngleKeepVy();  // no undefined conversion
  EXPECT_TRUE(std::isfinite(o.Position.x));
}

TEST_F(CollisionTest, PlayerQueries) {
  ConstructPlayerGlobal();
  g_Player.PositionX = 300.0f;
  g_Player.PositionY = 100.0f;
  g_Player.VerticalAimOffset = 40.0f;
  cEnemyObjectBase o;
  o.SetPosition(0, 140);
  // With flag 1 the player point is (300, 100 + 40) once VerticalAimOffset is added. That is level
  // with the object at (0, 140), giving distance 300 and angle 0 along +x; without the offset the
  // distance would be about 302.6.
  EXPECT_FLOAT_EQ(o.DistanceToPlayer(1), 300.0f);
  EXPECT_EQ(o.AngleToPlayer(1), 0);
  // For flag 0 the target (0, 100) is used without the aim offset, which puts it 40 straight above
  // the object.
  g_Player.TargetX = 0.0f;
  g_Player.TargetY = 100.0f;
  EXPECT_FLOAT_EQ(o.DistanceToPlayer(0), 40.0f);  // the target point, for flag 0 only
  EXPECT_FLOAT_EQ(o.DistanceToPlayer(1), 300.0f);
  // With DistanceOff set, the distance reads 9999 whatever the points are.
  g_Player.DistanceOff = 1;
  EXPECT_FLOAT_EQ(o.DistanceToPlayer(1), 9999.0f);
}

}  // namespace
