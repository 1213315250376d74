// The three placed bombs and the pooled bullet, made through the object factory as nothing else places
// them: fuses and explosion lengths, shot-down bombs, the player's bomb hitting once per 15 frames, the
// exploding shot's fragments and wall contact, and a fragment's flight, walls, slopes and lifetime.
#include <gtest/gtest.h>

#include <string>

#include "engine/sound_player.h"
#include "records/player.h"
#include "records/shared_sounds.h"
#include "stage_world_fixture.h"
#include "stageworld/objects/EnemyBullet_Sakuretudan.h"
#include "support/effect_sound_log.h"
#include "world_step.h"

namespace {

// Every test here starts from the player stage world; BulletTest only widens the view, and
// FragmentTest adds its helpers on top.
class BulletTest : public PlayerStageWorldTest {
 protected:
  void SetUp() override {
    PlayerStageWorldTest::SetUp();
    g_ViewBounds[1] = 1920;  // the view's right edge, as the scene sets it: bullets beyond it are culled
  }
};

// Counts the live bullets in the shared pool by summing their Active flags, so it assumes each
// flag is 0 or 1. The fragment test uses it to check that no bullet is left after a fragment is
// spent.
int ActiveBullets() {
  int count = 0;
  for (const EnemyBullet& b : cCharacterManagerObj.BulletPool) count += b.Active;
  return count;
}

// For each bomb kind, counts the frames until RunState leaves 0 (the fuse), then the frames until
// RemovalFlag is set, and checks the radius reached at removal. The caps of 1000 and 100 turn a
// bomb that never fires or never ends into a failed count instead of a hang.
TEST_F(BulletTest, FuseAndExplosionLengths) {
  struct Case {
    int id;
    int fuseFrames;       // frames until the explosion starts
    int explodingFrames;  // frames from that one until the removal flag
    float radiusMax;
  };
  // Each case is id, fuse, exploding frames and final radius. For example, 409 fuses for 140
  // frames, explodes for 19 and ends at radius 50, while 410 is removed on the step after it
  // starts exploding.
  const Case kCases[] = {{408, 200, 17, 40}, {409, 140, 19, 50}, {410, 200, 1, 32}};
  for (const Case& c : kCases) {
    // Each case gets a fresh world so the previous bomb and its effects are not counted.
    ResetStageWorld();
    cEnemyObjectBase& bomb = MakeAtCell(c.id, 3, 3);
    int frame = 0;
    while (bomb.RunState == 0 && frame < 1000) {
      StepWorld();
      ++frame;
    }
    EXPECT_EQ(frame, c.fuseFrames) << c.id;
    int exploding = 0;
    while (!bomb.RemovalFlag && exploding < 100) {
      StepWorld();
      ++exploding;
    }
    EXPECT_EQ(exploding, c.explodingFrames) << c.id;
    EXPECT_EQ(bomb.Radius, c.radiusMax) << c.id << " (410 grows from 22 on its two exploding frames only)";
  }
}

// Sets LastHitDamage before the first step, as a hit during the fuse would. Only damage 5 and 6
// remove the bomb, and in no case does it reach RunState 1 or leave an effect of kind 56.
TEST_F(BulletTest, ABombShotDuringItsFuseIsRemovedWithoutExploding) {
  for (int id : {408, 409, 410}) {
    for (int damage : {4, 5, 6, 9}) {
      ResetStageWorld();
      cEnemyObjectBase& bomb = MakeAtCell(id, 3, 3);
      bomb.LastHitDamage = damage;
      StepWorld();
      const bool removed = damage == 5 || damage == 6;
      EXPECT_EQ(bomb.RemovalFlag, removed ? 1 : 0) << id << " damage " << damage;
      EXPECT_EQ(bomb.RunState, 0) << id << " damage " << damage;
      EXPECT_EQ(CountEffects(56), 0) << id;
    }
  }
}

// Two enemy bombs in one cell go off together. The kind-74 block within the 80 px reach takes
// damage 9, the kind-75 block beyond it takes nothing, and kind 76 takes nothing even at 10 px.
TEST_F(BulletTest, TheEnemyBombPlaysOneSoundAndBreaksOnlyBlocksInReach) {
  EffectSoundLog sounds;
  // Logs plays of the shared bomb sound under the name "bomb" so the test can count them.
  sounds.Load(&g_SeBomb, "bomb");
  cEnemyObjectBase& bomb = MakeAtCell(408, 3, 3);
  cEnemyObjectBase& secondBomb = MakeAtCell(408, 3, 3);
  cEnemyObjectBase& near = AddPlainObject(74, bomb.Position.x + 60, bomb.Position.y);   // 60 <= 40 + 40
  cEnemyObjectBase& far = AddPlainObject(75, bomb.Position.x + 90, bomb.Position.y);    // 90 > 80
  cEnemyObjectBase& other = AddPlainObject(76, bomb.Position.x + 10, bomb.Position.y);  // not breakable here
  // 210 steps pass kind 408's 200-frame fuse, so both bombs are exploding when they are checked.
  for (int i = 0; i < 210; ++i) StepWorld();
  EXPECT_EQ(bomb.RunState, 1);
  EXPECT_EQ(near.LastHitDamage, 9);
  EXPECT_EQ(far.LastHitDamage, 0);
  EXPECT_EQ(other.LastHitDamage, 0);
  EXPECT_EQ(secondBomb.RunState, 1);
  EXPECT_EQ(sounds.Count("bomb"), 1) << "two bombs going off together share the sound";
  EXPECT_GE(CountEffects(56), 12) << "six puffs of each bomb";
}

// Runs the player's bomb (409) at power 10 in states 0 and 1. Each target must take exactly two
// hits, 15 exploding frames apart, within the 20 steps.
TEST_F(BulletTest, ThePlayersBombHitsEachObjectOncePer15Frames) {
  g_Player.Power = 10;
  for (int state : {0, 1}) {
    ResetStageWorld();
    CreationValues values;
    values.state = float(state);
    cEnemyObjectBase& bomb = MakeAtCell(409, 3, 3, values);
    bomb.FrameTimer = 139;  // explodes on the next frame
    cEnemyObjectBase& target = AddPlainObject(300, bomb.Position.x + 30, bomb.Position.y);
    target.Killable = 1;
    target.HitPoints = target.MaxHitPoints = 100;
    target.Radius = 10;
    // Reached by its box: its top (+45) lies inside the blast's square once the radius is 45, while its
    // centre (+55, no radius) stays beyond the circle of the weaker bomb.
    cEnemyObjectBase& boxed = AddPlainObject(301, bomb.Position.x, bomb.Position.y + 55);
    boxed.Killable = boxed.BoxCollision = 1;
    boxed.HitPoints = 100;
    boxed.Radius = 0;
    boxed.HalfWidth = boxed.HalfHeight = 10;
    boxed.UpdateBox();
    cEnemyObjectBase& block = AddPlainObject(127, bomb.Position.x - 20, bomb.Position.y);
    for (int i = 0; i < 20; ++i) StepWorld();  // the fuse's last frame and exploding frames 0..19
    ASSERT_EQ(bomb.RemovalFlag, 1);
    // Worked example: in state 1 both the circle-reached and the box-reached target end at 100 - 2
    // * 7 = 86 hit points; in state 0 they end at 90.
    const float hit = state == 1 ? 7.0f : 5.0f;
    EXPECT_FLOAT_EQ(target.HitPoints, 100 - 2 * hit) << "state " << state << ": hits on exploding frames 0 and 15";
    EXPECT_FLOAT_EQ(boxed.HitPoints, 100 - 2 * hit) << "state " << state << ": hits on exploding frames 2 and 17";
    // The kind-127 block 20 px to the left records damage 9 as its last hit, and its
    // invulnerability is counted below.
    EXPECT_EQ(block.LastHitDamage, 9);
    EXPECT_EQ(block.InvulnerableFrames, 2) << "3 from the blast's last frame, less the common step";
  }
}

// Sets off the kind-410 shot by a wall contact and reads every live bullet in the pool. Parameter
// B sets the fragment count, and each fragment leaves at speed 5 from the shot's draw position, 4
// px lower.
TEST_F(BulletTest, TheExplodingShotThrowsEvenlySpacedFragments) {
  struct Case {
    float parameterB;
    std::vector<int> headings;
  };
  // Six fragments step by 10922 and three by 21845. Because 32766 is 3 * 10922, each heading is
  // the step times the index, not rounded per fragment. B of 1 gives a single fragment at heading
  // 0, and -2 gives none.
  const Case kCases[] = {{0, {0, 10922, 21844, 32766, 43688, 54610}}, {3, {0, 21845, 43690}}, {1, {0}}, {-2, {}}};
  for (const Case& c : kCases) {
    ResetStageWorld();
    CreationValues values;
    values.parameterB = c.parameterB;
    cEnemyObjectBase& shot = MakeAtCell(410, 3, 3, values);
    shot.WallContacts[0] = 1;  // touching a wall: it goes off at once
    shot.Update();
    ASSERT_EQ(shot.RunState, 1);
    std::vector<int> headings;
    for (const EnemyBullet& b : cCharacterManagerObj.BulletPool) {
      if (!b.Active) continue;
      headings.push_back(b.Heading);
      EXPECT_EQ(b.Speed, 5.0f);
      EXPECT_EQ(b.Position.x, shot.DrawPosition.x);
      EXPECT_EQ(b.Position.y, shot.DrawPosition.y + 4);
    }
    EXPECT_EQ(headings, c.headings) << "parameter B " << c.parameterB;
  }
}

// A contact count on either side sets off the shot, and counts above 1 do too; only 0,0 leaves it
// in RunState 0.
TEST_F(BulletTest, EitherWallContactSetsOffTheShot) {
  const int kContacts[][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 3}};
  for (const auto& contacts : kContacts) {
    ResetStageWorld();
    auto& shot = static_cast<EnemyBullet_Sakuretudan&>(MakeAtCell(410, 3, 3));
    shot.WallContacts[0] = contacts[0];
    shot.WallContacts[1] = contacts[1];
    shot.Update();
    EXPECT_EQ(shot.RunState, contacts[0] > 0 || contacts[1] > 0 ? 1 : 0) << contacts[0] << "," << contacts[1];
  }
}

// Helpers that place a lone pooled bullet and a solid map box, so fragment flight can be tested
// without a shot.
class FragmentTest : public BulletTest {
 protected:
  // Spawns at the pool's cursor and returns the slot the cursor pointed at before the spawn, which
  // the test takes to be the slot SpawnEnemyBullet filled. The trailing arguments stay zero.
  static EnemyBullet& Fragment(float x, float y, float speed, int heading) {
    CharacterManager& world = cCharacterManagerObj;
    const int cursor = world.BulletCursor;
    world.SpawnEnemyBullet(x, y, 0, 0, speed, float(heading), 0, 0, 0, 0, 0);
    EnemyBullet& bullet = world.BulletPool[size_t(cursor)];
    bullet.Radius = 20;  // as its first draw sets it
    return bullet;
  }
  // Places a solid hit box at a cell with the given sub-kind and moves ownership into the world's
  // HitBoxes. The returned reference stays valid while the unique_ptr is held there.
  static cMapHitObjectBase& Wall(int column, int row, int subKind) {
    auto box = std::make_unique<cMapHitObjectBase>();
    box->PlaceAtCell(column, row);
    box->SubKind = subKind;
    box->Solid = 1;
    cMapHitObjectBase& added = *box;
    cCharacterManagerObj.HitBoxes.push_back(std::move(box));
    return added;
  }
};

// A fragment that starts inside a wall, at speed 5 and heading 0, lives on after the first frame.
// 16 frames cover 80 px, short of 82, so the contact that ends it comes on frame 17; the run
// leaves five effects of kind 21.
TEST_F(FragmentTest, AFragmentIgnoresWallsForItsFirst82PixelsOfFlight) {
  const cMapHitObjectBase& wall = Wall(5, 5, 0);
  EnemyBullet& bullet = Fragment(wall.Box.left + 10, wall.Box.top + 40, 5.0f, 0);
  int frames = 0;
  while (bullet.Active && frames < 100) {
    StepWorld();
    ++frames;
  }
  EXPECT_EQ(frames, 17) << "82 pixels at 5 a frame are flown on frame 17";
  EXPECT_EQ(CountEffects(21), 5);
}

// A motionless fragment stays active through 1199 steps and ends on the 1200th, with its RunState
// back at 0.
TEST_F(FragmentTest, AFragmentEndsAfter1200Frames) {
  EnemyBullet& bullet = Fragment(500, 500, 0.0f, 0);
  for (int frame = 1; frame < 1200; ++frame) StepWorld();
  EXPECT_EQ(bullet.Active, 1);
  StepWorld();
  EXPECT_EQ(bullet.Active, 0);
  EXPECT_EQ(bullet.RunState, 0);
}

// Runs one solid check per point in a sloped or plain cell. Most sub-kinds are tried at two
// opposite points, one that stops the fragment and one that lets it pass; sub-kind 0 stops it at
// both of its points, and 2 does not stop it at its one point.
TEST_F(FragmentTest, SlopesStopAFragmentOnlyOnTheirSolidSide) {
  struct Case {
    int subKind;
    float x, y;  // within the cell, from its top-left corner
    bool stops;
  };
  const Case kCases[] = {
      {0, 20, 20, true},  {0, 60, 60, true},  {1, 20, 60, true},  {1, 60, 20, false}, {3, 60, 60, true},
      {3, 20, 20, false}, {7, 20, 20, true},  {7, 60, 60, false}, {9, 60, 20, true},  {9, 20, 60, false},
      {2, 40, 40, false},
  };
  for (const Case& c : kCases) {
    ResetStageWorld();
    const cMapHitObjectBase& wall = Wall(4, 4, c.subKind);
    cCharacterManagerObj.ActivateInView();
    EnemyBullet& bullet = Fragment(wall.Box.left + c.x, wall.Box.top + c.y, 0.0f, 0);
    bullet.CollideWithSolids();
    EXPECT_EQ(bullet.Active, c.stops ? 0 : 1) << "sub-kind " << c.subKind << " at " << c.x << "," << c.y;
  }
}

// A fragment overlaps two kind-74 objects. Only the solid one takes the damage of 4, and the
// fragment is spent with no bullet left in the pool.
TEST_F(FragmentTest, ASolidObjectTakesTheFragmentsDamage) {
  cEnemyObjectBase& block = AddPlainObject(74, 500, 500);
  block.Solid = 1;
  cEnemyObjectBase& open = AddPlainObject(74, 520, 500);  // overlapped but not solid
  EnemyBullet& bullet = Fragment(450, 500, 0.0f, 0);
  bullet.BulletDamage = 4;
  bullet.CollideWithSolids();
  EXPECT_EQ(block.LastHitDamage, 4);
  EXPECT_EQ(open.LastHitDamage, 0);
  EXPECT_EQ(bullet.Active, 0);
  EXPECT_EQ(ActiveBullets(), 0);
}

}  // namespace
