// The object world's per-frame passes, observed through a stage-object kind that records its slots.
#include <gtest/gtest.h>

#include "board_print.h"
#include "stage_world_fixture.h"

namespace {

using PassTest = StageWorldTest;
using Log = std::vector<std::string>;

CharacterManager& World() { return cCharacterManagerObj; }

// The recording log is a function-static vector that outlives each test, so it is cleared before
// every one.
class PassLog : public StageWorldTest {
 protected:
  void SetUp() override {
    StageWorldTest::SetUp();
    RecordingKind::Log().clear();
  }
  const Log& Recorded() { return RecordingKind::Log(); }
};

int CountEffectsOfKind(int kind) {
  int count = 0;
  for (const cEffectRecord& record : World().MainEffects) count += record.Active && record.Kind == kind;
  return count;
}

// Spawns another recording object during its own update, after shrinking the list so the append
// reallocates it; CreateObject appends a real kind as well.
class SpawningKind : public RecordingKind {
 public:
  // shrink_to_fit makes the next push_back reallocate the list while the update pass is still
  // walking it. The expected log then shows that the pass copes and still reaches the appended
  // recording object 50. The id 6 object made by CreateObject does not log, and it brings the list
  // to 3 entries.
  void Update() override {
    RecordingKind::Update();
    World().StageObjects.shrink_to_fit();
    CreationValues activeAtOnce;
    activeAtOnce.kindFloat5 = 1;
    World().CreateObject(6, activeAtOnce, 40, 40);
    AddRecordingObject(50);
  }
};

}  // namespace

TEST_F(PassLog, UpdateSkipsFrozenStunnedDeadAndWaitingObjects) {
  struct Case { const char* name; int freeze; uint8_t active; int stun; float hitPoints; uint8_t respawner;
                int timer; bool updated; };
  // A stun of −3 counts as over, so only a positive stun blocks the update. Hit points 0 block it,
  // and a timer of 0 blocks only an object flagged as a respawner.
  const Case kCases[] = {
      {"plain", 0, 1, 0, 1, 0, 1, true},          {"frozen", 1, 1, 0, 1, 0, 1, false},
      {"inactive", 0, 0, 0, 1, 0, 1, false},       {"stunned", 0, 1, 1, 1, 0, 1, false},
      {"stun over", 0, 1, -3, 1, 0, 1, true},     {"dead", 0, 1, 0, 0, 0, 1, false},
      {"timer 0, not a respawner", 0, 1, 0, 1, 0, 0, true},
      {"respawner waiting", 0, 1, 0, 1, 1, 0, false}, {"respawner back", 0, 1, 0, 1, 1, 1, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The world and the log are reset per case, so each case sees exactly one object.
    ResetStageWorld();
    RecordingKind::Log().clear();
    RecordingKind& object = AddRecordingObject(0);
    g_FreezeFrames = c.freeze;
    object.Active = c.active;
    object.StunFrames = c.stun;
    object.HitPoints = c.hitPoints;
    object.Respawner = c.respawner;
    object.FrameTimer = c.timer;
    World().UpdateObjects();
    EXPECT_EQ(Recorded().size(), c.updated ? 1u : 0u);
  }
}

TEST_F(PassTest, AWaitingRespawnerShowsEffect104ExactlyAtMinus60) {
  // Only −60 itself spawns effect 104; −61, −59 and 0 do not.
  for (int timer : {-61, -60, -59, 0}) {
    SCOPED_TRACE(timer);
    ResetStageWorld();
    RecordingKind& object = AddRecordingObject(0);
    object.Respawner = 1;
    object.FrameTimer = timer;
    object.DrawPosition = {250, 330};
    World().UpdateObjects();
    EXPECT_EQ(CountEffectsOfKind(104), timer == -60 ? 1 : 0);
    if (timer == -60) {
      // The effect appears at the object's draw position (250, 330).
      EXPECT_EQ(World().MainEffects[0].X, 250);
      EXPECT_EQ(World().MainEffects[0].Y, 330);
    }
  }
  // The activation pass counts the timer up to -60, so the effect shows one second before the return.
  ResetStageWorld();
  RecordingKind& object = AddRecordingObject(0);
  object.Respawner = 1;
  object.FrameTimer = -420;
  int framesToEffect = 0;
  while (CountEffectsOfKind(104) == 0 && framesToEffect < 1000) {
    World().ActivateInView();
    World().UpdateObjects();
    ++framesToEffect;
  }
  // One activation pass adds 1 to the timer, so from −420 it takes 360 frames to reach −60.
  EXPECT_EQ(framesToEffect, 360);
}

// Object 1 (hit points 0) skips ClearContacts but still interacts. Object 2 (timer 0) is cleared
// but does not interact. The waiting respawner 3 and the inactive 4 get neither, and every
// ClearContacts precedes the first Interact.
TEST_F(PassLog, EveryClearContactsComesBeforeAnyInteract) {
  AddRecordingObject(0);
  AddRecordingObject(1).HitPoints = 0;  // not cleared, still interacts
  AddRecordingObject(2).FrameTimer = 0;  // cleared, does not interact
  RecordingKind& waiting = AddRecordingObject(3);
  waiting.Respawner = 1;
  waiting.FrameTimer = -5;
  AddRecordingObject(4).Active = 0;
  AddRecordingObject(5);
  World().InteractObjects();
  const Log expected = {"ClearContacts 0", "ClearContacts 2", "ClearContacts 5",
                        "Interact 0",      "Interact 1",      "Interact 5"};
  EXPECT_EQ(Recorded(), expected);
}

TEST_F(PassLog, AnObjectAppendedDuringTheUpdatePassIsVisitedByIt) {
  auto spawner = std::make_unique<SpawningKind>();
  spawner->Serial = 7;
  spawner->Active = 1;
  spawner->FrameTimer = 1;
  World().StageObjects.push_back(std::move(spawner));
  World().UpdateObjects();
  const Log expected = {"Update 7", "Update 50"};
  EXPECT_EQ(Recorded(), expected);
  EXPECT_EQ(World().StageObjects.size(), 3u);
}

// Every cell starts at 1, so any freed cell shows up as a '.' in the printed board.
TEST_F(PassTest, ActivationRaisesTimersAndFreesTheCellOfSetOffPiecesInsideTheGridOnly) {
  struct Case { const char* name; float x, y; int kindNumber; int runState; int freedColumn, freedRow; };
  // The cases fit column = (x − 100) / 80 truncated toward zero: 380 gives 3.5 → 3, 21 gives −0.99
  // → 0, and 20 gives −1, which is rejected. 2499 gives 29, and 2500 gives 30, which is past the
  // grid; y 300 gives row 2.
  const Case kCases[] = {
      {"set-off bomb on the board", 380, 300, 46, 2, 3, 2},
      {"running piece", 380, 300, 46, 1, -1, -1},
      {"destroyed robot keeps its cell", 380, 300, 1, 2, -1, -1},
      {"set-off piece at x 5 and y 5", 5, 5, 46, 2, -1, -1},
      {"x 20 gives column -1", 20, 300, 46, 2, -1, -1},
      {"x 21 truncates to column 0", 21, 300, 46, 2, 0, 2},
      {"x 2499 is column 29", 2499, 300, 46, 2, 29, 2},
      {"x 2500 would be column 30", 2500, 300, 46, 2, -1, -1},
      {"y far below", 380, 1e12f, 46, 2, -1, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    for (auto& column : g_OccupancyGrid)
      for (int& cell : column) cell = 1;
    RecordingKind& piece = AddRecordingObject(0);
    // The piece starts inactive with timer 4; activation must make it active and raise the timer
    // to 5 whatever the case.
    piece.Active = 0;
    piece.FrameTimer = 4;
    piece.KindNumber = c.kindNumber;
    piece.RunState = c.runState;
    piece.DrawPosition = {c.x, c.y};
    World().ActivateInView();
    EXPECT_EQ(piece.Active, 1);
    EXPECT_EQ(piece.FrameTimer, 5);
    const Board taken = FilledBoard('#');
    EXPECT_EQ(WholeGrid(), c.freedColumn >= 0 ? WithCell(taken, c.freedColumn, c.freedRow, '.') : taken);
  }
}

// The cases pin the margins with the camera at (50, 30). A box stays active from x − 160 up to,
// but not at, x + 2080, and below y + 1240. An effect with 40 px halves reaches from x − 80 and
// stops at y + 1200. A bullet is dropped at x − 300 and at y − 300 or less, and beyond 1920 + 300
// and 30 + 1080 + 300.
TEST_F(PassTest, ActivationMarginsOfHitBoxesEffectsAndBullets) {
  // The view is 1920 x 1080 with the camera at (50, 30); the view bounds' right edge drives the bullets.
  struct Case { const char* name; float x, y; bool box, effect, bullet; };
  const Case kCases[] = {
      {"centre of the view", 1000, 500, true, true, true},
      {"box left bound", 50 - 160, 500, true, false, true},
      {"box left of bound", 50 - 160.5f, 500, false, false, true},
      {"box right bound", 50 + 2080 - 0.5f, 500, true, true, true},
      {"box right of bound", 50 + 2080, 500, false, false, true},
      {"box bottom bound", 1000, 30 + 1240 - 0.5f, true, false, true},
      {"box bottom of bound", 1000, 30 + 1240, false, false, true},
      {"effect left bound", 50 - 80, 500, true, true, true},
      {"effect left of bound", 50 - 80.5f, 500, true, false, true},
      {"effect top bound", 1000, 30 - 80, true, true, true},
      {"effect bottom lacks the half height", 1000, 30 + 1200 - 0.5f, true, true, true},
      {"effect bottom bound", 1000, 30 + 1200, true, false, true},
      {"bullet left cull", 50 - 300, 500, false, false, false},
      {"bullet left kept", 50 - 299.5f, 500, false, false, true},
      {"bullet right kept", 1920 + 300, 500, false, false, true},
      {"bullet right cull", 1920 + 300.5f, 500, false, false, false},
      {"bullet top cull", 1000, 30 - 300, false, false, false},
      {"bullet bottom kept", 1000, 30 + 1080 + 300, false, false, true},
      {"bullet bottom cull", 1000, 30 + 1080 + 300.5f, false, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    g_CameraX = 50;
    g_CameraY = 30;
    // The bullets' right limit comes from this bound, not from the camera, which is why "bullet
    // right kept" uses 1920 + 300 without the 50.
    g_ViewBounds[1] = 1920;
    auto box = std::make_unique<cMapHitObjectBase>();
    box->Centre = {c.x, c.y};
    cMapHitObjectBase& hitBox = *box;
    World().HitBoxes.push_back(std::move(box));
    cEffectRecord& record = World().MainEffects[7];
    // The record is reset before each case so no state from an earlier case leaks in; when it
    // leaves the view, Kind is cleared to 0 too.
    record = cEffectRecord{};
    record.Kind = kEffect12GrowingDot;
    record.HalfWidth = record.HalfHeight = 40;
    record.X = c.x;
    record.Y = c.y;
    EnemyBullet& bullet = World().BulletPool[3];
    bullet.Active = 1;
    // OffScreenCull must be set for the bullet to be dropped at all; a culled bullet also has its
    // RunState cleared.
    bullet.OffScreenCull = 1;
    bullet.RunState = 1;
    bullet.DrawPosition = {c.x, c.y};
    World().ActivateInView();
    EXPECT_EQ(hitBox.Active, c.box);
    EXPECT_EQ(record.Active, c.effect);
    EXPECT_EQ(record.Kind, c.effect ? 12 : 0);
    EXPECT_EQ(bullet.Active, c.bullet);
    EXPECT_EQ(bullet.RunState, c.bullet ? 1 : 0);
  }
}

TEST_F(PassTest, PersistentEffectsStayActiveAndUncullableBulletsStay) {
  cEffectRecord& record = World().MainEffects[0];
  record.Persistent = 1;
  record.Kind = kEffect3WideBand;
  record.X = -10000;
  EnemyBullet& bullet = World().BulletPool[0];
  bullet.Active = 1;
  bullet.DrawPosition = {-10000, -10000};
  // Record 0 of the second pool has no Persistent flag, so at −10000 it goes inactive.
  World().SecondEffects[0].X = -10000;  // the second pool is culled the same way
  World().ActivateInView();
  EXPECT_EQ(record.Active, 1);
  EXPECT_EQ(record.Kind, 3);
  EXPECT_EQ(bullet.Active, 1);
  EXPECT_EQ(World().SecondEffects[0].Active, 0);
  // A record without a kind that lies in the view is made active anyway, as the game always has.
  EXPECT_EQ(World().SecondEffects[1].Active, 1);
  // Main record 1 lies in the view with kind 0 and becomes active, with its kind still 0.
  EXPECT_EQ(World().MainEffects[1].Active, 1);
  EXPECT_EQ(World().MainEffects[1].Kind, 0);
}

TEST_F(PassTest, ThePlayerBombIsMadeActiveNearTheViewButNeverInactive) {
  auto owned = std::make_unique<RecordingKind>();
  PlayerBombObject = owned.get();
  owned->HalfWidth = owned->HalfHeight = 40;
  // The bomb uses its 40 px halves plus 40 px, so its left limit is −80.
  owned->DrawPosition = {-80, 500};
  World().ActivateInView();
  EXPECT_EQ(owned->Active, 1);
  owned->DrawPosition = {-80.5f, 500};
  World().ActivateInView();
  // At −80.5 the bomb is out of range, but it stays active because this pass only ever turns it
  // on.
  EXPECT_EQ(owned->Active, 1);
  owned->Active = 0;
  World().ActivateInView();
  EXPECT_EQ(owned->Active, 0);
  // 1080 + 120 + 39.5 lies just inside the bottom limit of 1240, so the bomb is turned on again.
  owned->DrawPosition = {1000, 1080 + 120 + 39.5f};
  World().ActivateInView();
  EXPECT_EQ(owned->Active, 1);
  // The owned object is freed at scope end, so the global is cleared to leave no dangling pointer
  // for later tests.
  PlayerBombObject = nullptr;
}

TEST_F(PassTest, EraseKeepsTheOrderAndClearsBombPointersToErasedObjects) {
  for (int serial = 0; serial < 5; ++serial) {
    // Odd serials 1 and 3 are flagged, and hit boxes 0 and 4 are flagged.
    AddRecordingObject(serial).RemovalFlag = serial % 2;
    auto box = std::make_unique<cMapHitObjectBase>();
    box->Kind = serial;
    box->RemovalFlag = serial == 0 || serial == 4;
    World().HitBoxes.push_back(std::move(box));
  }
  PlayerBombObject = World().StageObjects[1].get();
  PlayerBombCompanion = World().StageObjects[2].get();
  World().EraseRemovedObjects();
  ASSERT_EQ(World().StageObjects.size(), 3u);
  EXPECT_EQ(World().StageObjects[0]->Serial, 0);
  EXPECT_EQ(World().StageObjects[1]->Serial, 2);
  EXPECT_EQ(World().StageObjects[2]->Serial, 4);
  ASSERT_EQ(World().HitBoxes.size(), 3u);
  EXPECT_EQ(World().HitBoxes[0]->Kind, 1);
  EXPECT_EQ(World().HitBoxes[2]->Kind, 3);
  EXPECT_EQ(PlayerBombObject, nullptr);
  // The companion still points at serial 2, which is now at index 1, so erasing keeps the
  // survivors' addresses.
  EXPECT_EQ(PlayerBombCompanion, World().StageObjects[1].get());
}

TEST_F(PassTest, EffectFrameCountersStopWhenFrozenAndOnOddSlowMotionFrames) {
  struct Case { const char* name; int freeze; int slowMotion; int mainCounter; };
  // The main counter advances only when nothing is frozen and the slow-motion counter is even; Age
  // and the second pool's counter advance regardless.
  const Case kCases[] = {{"normal", 0, 0, 1}, {"frozen", 3, 0, 0}, {"odd slow motion", 0, 3, 0},
                         {"even slow motion", 0, 2, 1}, {"frozen and even", 1, 2, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    g_FreezeFrames = c.freeze;
    g_SlowMotionCounter = c.slowMotion;
    World().MainEffects[5].Active = 1;
    World().SecondEffects[5].Active = 1;
    World().MainEffects[6].Age = 9;  // inactive: untouched
    RunEffects();
    EXPECT_EQ(World().MainEffects[5].FrameCounter, c.mainCounter);
    EXPECT_EQ(World().MainEffects[5].Age, 1);  // still stepped
    EXPECT_EQ(World().SecondEffects[5].FrameCounter, 1);
    EXPECT_EQ(World().SecondEffects[5].Age, 1);
    EXPECT_EQ(World().MainEffects[6].Age, 9);
  }
}

TEST_F(PassTest, ClearEffectsResetsTheMainPoolOnly) {
  for (auto* pool : {&World().MainEffects, &World().SecondEffects}) {
    cEffectRecord& record = (*pool)[9];
    record.Active = record.Persistent = 1;
    record.Kind = kEffect141Banner;
    record.Age = 20;
    record.FrameCounter = 10;
    record.Alpha = 3;
  }
  // Only the main pool is reset, with alpha restored to 255; the second pool keeps every field,
  // including Persistent.
  ClearEffects();
  const cEffectRecord& main = World().MainEffects[9];
  EXPECT_EQ(main.Active, 0);
  EXPECT_EQ(main.Persistent, 0);
  EXPECT_EQ(main.Kind, 0);
  EXPECT_EQ(main.Age, 0);
  EXPECT_EQ(main.FrameCounter, 0);
  EXPECT_EQ(main.Alpha, 255);
  const cEffectRecord& second = World().SecondEffects[9];
  EXPECT_EQ(second.Active, 1);
  EXPECT_EQ(second.Kind, 141);
  EXPECT_EQ(second.Age, 20);
  EXPECT_EQ(second.Alpha, 3);
}

TEST_F(PassTest, DeactivateBulletsStopsEveryBullet) {
  for (EnemyBullet& bullet : World().BulletPool) {
    bullet.Active = 1;
    bullet.RunState = 1;
    bullet.Facing = 40;
    bullet.FrameTimer = bullet.AnimationCounter = 8;
  }
  // Every bullet in the pool is reset, not only the active ones, so ASSERT stops at the first
  // bullet that is missed.
  World().DeactivateBullets();
  for (const EnemyBullet& bullet : World().BulletPool) {
    ASSERT_EQ(bullet.Active, 0);
    ASSERT_EQ(bullet.RunState, 0);
    ASSERT_EQ(bullet.Facing, 0);
    ASSERT_EQ(bullet.FrameTimer, 0);
    ASSERT_EQ(bullet.AnimationCounter, 0);
  }
}
