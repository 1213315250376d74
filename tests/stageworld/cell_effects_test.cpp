// The sheet-cell effect kinds, the emitters and the damage number, stepped through the record's frame step:
// their lives, the sprite each queues on its first frame, the children each emitter spawns, the variants
// of the sheet particles, and the digits of the number. Sprites are read from the draw queue.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "records/player.h"
#include "stageworld/character_manager.h"
#include "stageworld/effects/effect_steps.h"
#include "stageworld/stage_play_state.h"

namespace {

// Seed for the angle and random stream, applied again before every test so effects that draw
// random numbers give the same children and offsets on each run.
constexpr uint32_t kSeed = 4242;
// Default spawn point; sprite and child positions are checked against it.
constexpr float kX = 500.0f, kY = 300.0f;

// CreateEffect's arguments in call order, with plain defaults. Brace lists in the tables fill them
// left to right, so {57, 4, 0, 0, 255, 0, 1, 0, 50} is kind 57, speed 4, parameter 50.
struct SpawnArgs {
  int kind;
  float speed = 0;
  int angle = 0;
  int subKind = 0;
  int alpha = 255;
  int alphaStep = 0;
  float scaleX = 1;
  float scaleY = 0;
  int parameter = 0;
};

// Packs a colour with alpha in the top byte, as the draw commands' Color is read; Argb(255, 64,
// 64, 64) is 0xFF404040.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

class CellEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStageWorld();
    ResetDrawQueueState();
    // The player as the program starts, with no hit points (kind 110 glows stronger under 2), whatever an
    // earlier test made of it.
    g_Player = cPlayer{};
    ResetPlayerState();
    SeedRandom(kSeed);
    SeedRand15(1);
    // Every slot a twenty-cell sheet, so each kind's draw is queued (the digit sheets hold ten cells).
    g_ImageSets.assign(110, stImageSet{});
    // Every handle is the same value; the tests tell slots apart by the ImageSet pointer, not by
    // the handle.
    for (stImageSet& set : g_ImageSets) set.Handles.assign(20, 900000);
    // The two digit sheets get ten cells each, so a digit cell past 9 lies off the sheet.
    g_ImageSets[kDamageDigitSheetSet].Handles.assign(10, 900104);
    g_ImageSets[kDamageDigit2SheetSet].Handles.assign(10, 900106);
  }
  // Undoes the world, queue, player and image slots so later tests do not see this test's records
  // or sheets.
  void TearDown() override {
    ResetStageWorld();
    ResetDrawQueueState();
    ResetPlayerState();
    g_ImageSets.clear();
  }

  // Spawns through CreateEffect and returns the record at the cursor as it stood before, taken to
  // be the one filled; with a full ring that is whatever slot the cursor was on.
  static cEffectRecord& Spawn(const SpawnArgs& a, float x = kX, float y = kY) {
    const int before = cCharacterManagerObj.EffectCursor;
    cCharacterManagerObj.CreateEffect(x, y, a.kind, a.speed, a.angle, a.subKind, a.alpha, a.alphaStep, a.scaleX,
                                      a.scaleY, a.parameter);
    return cCharacterManagerObj.MainEffects[static_cast<size_t>(before)];
  }
  // One frame step; returns what it queued.
  static std::vector<stDrawCommand> Step(cEffectRecord& r) {
    // Clears the queue first, so the returned list holds only this record's draws from this step.
    g_DrawQueue.clear();
    r.UpdateAndDraw();
    return g_DrawQueue;
  }
  // Steps until the record dies; the age it died at, or -1 when it lives past `limit` frames.
  static int DeathAge(cEffectRecord& r, int limit = 600) {
    // Age is read after the step that set Kind to 0: kind 40 with parameter 25 reports 25, while
    // kind 57 with parameter 50 reports 51.
    for (int i = 0; i < limit; ++i) {
      Step(r);
      if (r.Kind == 0) return r.Age;
    }
    return -1;
  }
  // Live records by kind, the record `skip` aside.
  static std::map<int, int> Census(const cEffectRecord* skip) {
    std::map<int, int> kinds;
    for (const cEffectRecord& r : cCharacterManagerObj.MainEffects)
      if (&r != skip && r.Active && r.Kind != 0) ++kinds[r.Kind];
    return kinds;
  }
  // Returns one kind's children in list order, which the placement checks take as spawn order.
  static std::vector<const cEffectRecord*> Children(const cEffectRecord* skip, int kind) {
    std::vector<const cEffectRecord*> found;
    for (const cEffectRecord& r : cCharacterManagerObj.MainEffects)
      if (&r != skip && r.Active && r.Kind == kind) found.push_back(&r);
    return found;
  }
};

}  // namespace

// A positive parameter replaces the default life (57: 30 or 51; 153: 120 or 26; 40: 40 or 25), and
// -1 keeps 57 and 40 alive past DeathAge's 600-frame limit. Kinds 150 to 152 die at their
// sub-kind.
TEST_F(CellEffects, Lifetimes) {
  struct Case { const char* name; SpawnArgs spawn; int deathAge; };
  const Case kCases[] = {
      {"57, parameter 0", {57}, 30},
      {"57, parameter 50", {57, 4, 0, 0, 255, 0, 1, 0, 50}, 51},
      {"57, parameter -1", {57, 0, 0, 0, 255, 0, 1, 0, -1}, -1},
      {"153, parameter 0", {153}, 120},
      {"153, parameter 25", {153, 0, 0, 0, 255, 0, 1, 0, 25}, 26},
      {"40, parameter 0", {40}, 40},
      {"40, parameter 25", {40, 0, 0, 0, 255, 0, 1, 0, 25}, 25},
      {"40, parameter -1", {40, 0, 0, 0, 255, 0, 1, 0, -1}, -1},
      {"200, parameter 0", {200, 0, 0, 2, 150, -3, 0.1f, 0.1f}, 40},
      {"130, parameter 0", {130}, 80},
      {"141 fades out", {141}, 55},
      {"166 draws at 90", {166}, 90},
      {"150 at its sub-kind", {150, 0, 0, 12}, 12},
      {"151 at its sub-kind", {151, 0, 0, 18}, 18},
      {"152 at its sub-kind", {152, 0, 0, 25}, 25},
      {"201", {201, 0.5f}, 90},
      {"300 fades from 90", {300}, 103},
      {"7 has no life", {7}, -1},
      {"100, parameter 0", {100}, 20},
      {"110", {110}, 40},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Reset per case so records from earlier cases do not crowd the list.
    ResetStageWorld();
    EXPECT_EQ(DeathAge(Spawn(c.spawn)), c.deathAge);
  }
}

// Steps each kind up to 300 frames. A queued alpha jumping from under 64 to over 192 would mean
// the stored alpha wrapped past 0; the record's Alpha must also stay within 0..255 after every
// step.
TEST_F(CellEffects, FadingAlphasNeverWrapToBright) {
  // The standard defeat burst steps its alpha by -25; others fade by fixed amounts past 0.
  const SpawnArgs kCases[] = {{40, 0, 0, 0, 255, -25}, {124, 0, 0, 0, 255, -25}, {127, 0, 0, 0, 255, -17},
                              {45}, {48}, {71}, {101}, {105}, {107}, {110}, {130}, {153}, {166}, {201}, {141}, {300}};
  for (const SpawnArgs& c : kCases) {
    SCOPED_TRACE(c.kind);
    ResetStageWorld();
    cEffectRecord& r = Spawn(c);
    int previous = -1;
    for (int i = 0; i < 300 && r.Kind != 0; ++i) {
      for (const stDrawCommand& command : Step(r)) {
        const int alpha = static_cast<int>(command.Color >> 24);
        // previous >= 0 skips the first draw; alpha is read from the colour's top byte.
        EXPECT_FALSE(previous >= 0 && previous < 64 && alpha > 192) << "age " << r.Age << ": " << previous << " -> " << alpha;
        previous = alpha;
      }
      EXPECT_GE(r.Alpha, 0);
      EXPECT_LE(r.Alpha, 255);
    }
  }
}

// Checks the single draw each kind queues on its first step. The player is placed at 700,400 for
// kinds drawn at the player.
TEST_F(CellEffects, FirstFrameSprite) {
  g_Player.PositionX = 700;
  g_Player.PositionY = 400;
  struct Case {
    const char* name; SpawnArgs spawn; int slot; int cell; float x, y; bool centred; int angle;
    float scaleX, scaleY; uint32_t colour; uint16_t priority; int flip;
  };
  // A -1 for angle or scale skips that check, as kind 7 does. Kind 40 at speed 2 draws at x 502,
  // the spawn x plus its speed; kind 124 draws at the player's 700,400, not at the spawn point.
  const Case kCases[] = {
      {"7 on its set", {7, 0, 0, 3}, 97, 3, 500, 300.2f, true, -1, -1, -1, Argb(255, 64, 64, 64), 39767, 0},
      {"14", {14}, 69, 2, 500, 290, true, 62536, 0.65f, 0.65f, Argb(117, 64, 64, 64), 38767, 0},
      {"129", {129}, 64, 1, 500, 300, true, 0, 0.32f, 0.64f, Argb(240, 64, 50, 30), 38767, 0},
      {"40, sub-kind 5", {40, 2, 0, 5}, 67, 5, 502, 300, true, 0, 1, 1, Argb(255, 64, 64, 64), 38767, 0},
      {"45", {45}, 69, 1, 500, 300, true, 0, 1.05f, 0.42f, Argb(113, 64, 64, 64), 38767, 0},
      {"46", {46}, 72, 1, 500, 298, true, 0, 1, 1, Argb(255, 64, 64, 64), 38767, 0},
      {"110", {110}, 77, 0, 0, 0, false, 0, 4, 4, Argb(100, 64, 64, 64), 38767, 0},
      {"124 on the player", {124, 3}, 70, 0, 700, 400, true, 16384, 1, 1, Argb(255, 64, 64, 64), 38767, 0},
      {"141", {141}, 107, 0, 1220, 80, false, 0, 1, 1, Argb(255, 64, 64, 64), 33267, 0},
      {"160, black", {160}, 85, 0, 480, 300, false, 0, 1, 1, Argb(255, 0, 0, 0), 40268, 2},
      {"166", {166}, 87, 1, 500, 302, false, 0, 1, 1, Argb(22, 70, 50, 45), 42367, 0},
      {"200", {200, 0, 0, 2, 150, -3, 0.1f, 0.1f}, 99, 2, 500, 300, true, 0, 0.2f, 0.2f, Argb(147, 200, 200, 200), 33267, 0},
      {"203", {203, 5, 0xC000, 3, 150, -2, 0.5f, 0, 120}, 84, 3, 500, 295, true, 0, 0.5f, 0.5f, Argb(148, 64, 64, 64), 33267, 0},
      {"300", {300, 3}, 99, 0, 500, 300, false, 0, 3, 0, Argb(70, 80, 32, 32), 40267, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    const std::vector<stDrawCommand> queued = Step(Spawn(c.spawn));
    ASSERT_EQ(queued.size(), 1u);
    const stDrawCommand& q = queued[0];
    EXPECT_EQ(q.Type, kDrawSheetCell);
    EXPECT_EQ(q.ImageSet, &g_ImageSets[static_cast<size_t>(c.slot)]);
    EXPECT_EQ(q.Cell.Cell, c.cell);
    EXPECT_FLOAT_EQ(q.Cell.X, c.x);
    EXPECT_FLOAT_EQ(q.Cell.Y, c.y);
    EXPECT_EQ(q.Cell.Centered, c.centred ? 1 : 0);
    if (c.angle >= 0) { EXPECT_EQ(q.Cell.Angle, c.angle); }
    if (c.scaleX >= 0) { EXPECT_FLOAT_EQ(q.Cell.ScaleX, c.scaleX); }
    if (c.scaleY >= 0) { EXPECT_FLOAT_EQ(q.Cell.ScaleY, c.scaleY); }
    EXPECT_EQ(q.Color, c.colour);
    EXPECT_EQ(q.Priority, c.priority);
    EXPECT_EQ(q.Cell.Flip, c.flip);
    // Every case has ClipRight 1 and CenterX 0.5, centred or not.
    EXPECT_FLOAT_EQ(q.Cell.ClipRight, 1);
    EXPECT_FLOAT_EQ(q.Cell.CenterX, 0.5f);
  }
}

// Steps each emitter a set number of frames and counts its live children by kind. The player and
// view bounds 0 and 2 are set for emitters that place children from them; alive says whether the
// emitter itself still runs.
TEST_F(CellEffects, EmitterCensus) {
  g_Player.PositionX = 800;
  g_Player.PositionY = 600;
  g_ViewBounds[0] = 40;
  g_ViewBounds[2] = 10;
  struct Case { const char* name; int kind; int frames; std::map<int, int> children; bool alive; };
  // For example, 16 after 5 frames has 8 kind-15 sparks and 2 kind-9 flashes and is itself gone,
  // while 10 after 30 frames still runs with 12 stars and one flash.
  const Case kCases[] = {
      {"10", 10, 30, {{8, 12}, {9, 1}}, true},
      {"16", 16, 5, {{15, 8}, {9, 2}}, false},
      {"19", 19, 6, {{18, 3}}, false},
      {"30", 30, 5, {{29, 8}, {9, 2}}, false},
      {"31", 31, 24, {{66, 24}, {12, 12}}, false},
      {"50", 50, 30, {{22, 1}, {48, 1}, {40, 15}, {102, 2}}, true},
      {"88", 88, 12, {{66, 12}, {12, 6}}, false},
      {"104", 104, 60, {{38, 3}, {26, 30}}, false},
      {"119", 119, 20, {{20, 4}}, false},
      {"165", 165, 20, {{166, 15}}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    cEffectRecord& r = Spawn({c.kind});
    for (int i = 0; i < c.frames; ++i) Step(r);
    // Comparing whole maps also fails on any child kind the table does not list.
    EXPECT_EQ(Census(&r), c.children);
    EXPECT_EQ(r.Kind != 0, c.alive);
  }
}

// Checks where and how fast the children of several emitters start, one emitter at a time in a
// fresh world.
TEST_F(CellEffects, EmitterChildrenPlaces) {
  // 10: twelve stars at speed 5 round the clock.
  cEffectRecord& stars = Spawn({10});
  Step(stars);
  std::vector<const cEffectRecord*> eights = Children(&stars, 8);
  ASSERT_EQ(eights.size(), 12u);
  for (size_t k = 0; k < eights.size(); ++k) {
    // Star k (from 0) has angle 5461 * (k + 1), so the first is at 5461, not 0, and the twelfth at
    // 65532.
    EXPECT_FLOAT_EQ(eights[k]->Angle, 5461.0f * static_cast<float>(k + 1));
    EXPECT_FLOAT_EQ(eights[k]->Speed, 5);
  }

  // 16: the second flash comes at the burst's fifth frame, at its place.
  ResetStageWorld();
  cEffectRecord& bomb = Spawn({16});
  // After four steps only the first flash exists; the fifth step adds the second.
  for (int i = 0; i < 4; ++i) Step(bomb);
  EXPECT_EQ(Children(&bomb, 9).size(), 1u);
  Step(bomb);
  EXPECT_EQ(Children(&bomb, 9).size(), 2u);
  for (const cEffectRecord* spark : Children(&bomb, 15)) EXPECT_FLOAT_EQ(spark->Speed, 12);

  // 30: eight stars from 11,192 in eighths of a turn.
  ResetStageWorld();
  cEffectRecord& ring = Spawn({30});
  Step(ring);
  std::vector<const cEffectRecord*> stars29 = Children(&ring, 29);
  ASSERT_EQ(stars29.size(), 8u);
  // The eighth star is at 11192 + 8192 * 7 = 68536, so the stored angle is not wrapped below
  // 65536.
  EXPECT_FLOAT_EQ(stars29[7]->Angle, 11192.0f + 8192.0f * 7);

  // 19 moves 6 px across its heading and leaves rings with its own angle on even ages.
  ResetStageWorld();
  cEffectRecord& sweep = Spawn({19, 0, 0});
  // Two steps move it 2 * 6 = 12 px across heading 0, so its one ring is at y 312 with x still
  // 500.
  Step(sweep);
  Step(sweep);
  ASSERT_EQ(Children(&sweep, 18).size(), 1u);
  EXPECT_FLOAT_EQ(Children(&sweep, 18)[0]->Y, kY + 12);
  EXPECT_FLOAT_EQ(Children(&sweep, 18)[0]->X, kX);

  // 31 splashes at the player, its offsets drawn from r15 in order.
  ResetStageWorld();
  g_Player.PositionX = 800;
  g_Player.PositionY = 600;
  SeedRand15(7);
  // Draws the three offsets ahead of time, then reseeds to 7 so the emitter gets the same
  // sequence; the expected places hold only if the emitter takes them in this order.
  const int r1 = Rand15() % 10, r2 = Rand15() % 10, r3 = Rand15() % 50;
  SeedRand15(7);
  cEffectRecord& splash = Spawn({31});
  Step(splash);
  Step(splash);
  const std::vector<const cEffectRecord*> splashes = Children(&splash, 66);
  ASSERT_EQ(splashes.size(), 2u);
  // With the player at 800,600, the first splash is at 770 + r1, the second at 770 - r2 and y 615,
  // and the kind-12 child at 770 + r3.
  EXPECT_FLOAT_EQ(splashes[0]->X, 770.0f + static_cast<float>(r1));
  EXPECT_FLOAT_EQ(splashes[0]->Angle, 1);
  EXPECT_FLOAT_EQ(splashes[1]->X, 770.0f - static_cast<float>(r2));
  EXPECT_FLOAT_EQ(splashes[1]->Y, 615);
  EXPECT_FLOAT_EQ(Children(&splash, 12).at(0)->X, 770.0f + static_cast<float>(r3));

  // 50: flares back to back; the shards hold still (sub-kind 5).
  ResetStageWorld();
  cEffectRecord& defeat = Spawn({50});
  Step(defeat);
  const std::vector<const cEffectRecord*> flares = Children(&defeat, 102);
  ASSERT_EQ(flares.size(), 2u);
  EXPECT_FLOAT_EQ(flares[1]->Angle - flares[0]->Angle, 32768);
  for (const cEffectRecord* shard : Children(&defeat, 40)) {
    EXPECT_EQ(shard->SubKind, 5);
    EXPECT_LE(std::abs(shard->X - kX), 20);
    EXPECT_GE(shard->Speed, 4);
    EXPECT_LE(shard->Speed, 12);
  }

  // 104: two sparks 30 px out on opposite sides, turned 2,000 every fourth frame.
  ResetStageWorld();
  cEffectRecord& whirl = Spawn({104});
  // Four steps reach the first turn of 2000. The sparks sit at radius 30 through Cos16 and Sin16,
  // one at 2000 and the other at 2000 + 32768.
  for (int i = 0; i < 4; ++i) Step(whirl);
  const std::vector<const cEffectRecord*> sparks = Children(&whirl, 26);
  ASSERT_EQ(sparks.size(), 2u);
  // The 1e-3 tolerance covers float rounding between the emitter's sum and this one.
  EXPECT_NEAR(sparks[0]->X, kX + 30 * Cos16(2000), 1e-3);
  EXPECT_NEAR(sparks[1]->Y, kY + 30 * Sin16(2000 + 32768), 1e-3);

  // 165: five columns of three curtains from the view's top-left corner.
  ResetStageWorld();
  g_ViewBounds[0] = 40;
  g_ViewBounds[2] = 10;
  cEffectRecord& curtains = Spawn({165});
  Step(curtains);
  const std::vector<const cEffectRecord*> c166 = Children(&curtains, 166);
  ASSERT_EQ(c166.size(), 15u);
  EXPECT_FLOAT_EQ(c166[1]->X, 165);
  EXPECT_FLOAT_EQ(c166[1]->Y, 410);
  EXPECT_FLOAT_EQ(c166[14]->X, 1040);
  EXPECT_FLOAT_EQ(c166[14]->Y, 710);
}

// Fills every ring slot with a live kind-83 record and puts the emitter at slot 100 with the
// cursor on it, so every spawn meets occupied slots. The emitter must keep its kind, and its
// children must match the counts listed here.
TEST_F(CellEffects, SaturatedRingKeepsTheEmitterAndItsChildren) {
  struct Case { int kind; int frames; std::map<int, int> children; };
  const Case kCases[] = {{10, 10, {{8, 12}, {9, 1}}},
                         {16, 5, {{15, 8}, {9, 2}}},
                         {50, 10, {{22, 1}, {48, 1}, {40, 15}, {102, 2}}},
                         {104, 59, {{38, 2}, {26, 28}}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    ResetStageWorld();
    std::vector<cEffectRecord>& pool = cCharacterManagerObj.MainEffects;
    for (int i = 0; i < cCharacterManagerObj.EffectRingSize; ++i) {
      pool[static_cast<size_t>(i)].Active = 1;
      pool[static_cast<size_t>(i)].Kind = kEffect83Shed;  // live, without behaviour
    }
    cEffectRecord& emitter = pool[100];
    emitter.Kind = eEffectKind(c.kind);
    emitter.X = kX;
    emitter.Y = kY;
    cCharacterManagerObj.EffectCursor = 100;  // the spawner lands on the emitter first
    for (int i = 0; i < c.frames; ++i) {
      Step(emitter);
      // Kind 16 ends itself on its fifth step, so its kind is checked only for the first four.
      if (c.kind != 16 || i < 4) { ASSERT_EQ(emitter.Kind, c.kind) << "frame " << i; }
    }
    std::map<int, int> census = Census(&emitter);
    // The filler kind is dropped; a child that replaced a filler is counted under its own kind.
    census.erase(83);
    EXPECT_EQ(census, c.children);
  }
}

// Spawns kind 201 with the value as its speed and the angle choosing the sheet (1 gives slot 106),
// then checks the digit cells queued on the first step. 7.5 gives 7 and 5, values under 1 give one
// cell, and negatives give none.
TEST_F(CellEffects, DamageNumberDigits) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case { const char* name; float value; int angle; int slot; std::vector<int> cells; };
  const Case kCases[] = {
      {"7.5", 7.5f, 0, 104, {7, 5}},
      {"1.0", 1.0f, 0, 104, {1, 0}},
      {"0.3", 0.3f, 0, 104, {3}},
      {"0", 0.0f, 0, 104, {0}},
      {"123.4: hundreds cell 12 is past the sheet", 123.4f, 0, 104, {3, 4}},
      {"negative: no negative cell", -2.5f, 0, 104, {}},
      {"NaN shows 0", nan, 0, 104, {0}},
      {"huge saturates, its hundreds cell dropped", 1e30f, 0, 104, {4, 7}},
      {"angle 1", 7.5f, 1, 106, {7, 5}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    cEffectRecord& r = Spawn({201, c.value, c.angle});
    const std::vector<stDrawCommand> queued = Step(r);
    ASSERT_EQ(queued.size(), c.cells.size());
    for (size_t i = 0; i < queued.size(); ++i) {
      EXPECT_EQ(queued[i].ImageSet, &g_ImageSets[static_cast<size_t>(c.slot)]);
      EXPECT_EQ(queued[i].Cell.Cell, c.cells[i]);
      EXPECT_EQ(queued[i].Priority, 38769);
      EXPECT_EQ(queued[i].Cell.Centered, 0);
    }
    // Only plain two-digit values check the spacing: the second digit sits 18 px right of the
    // record's X.
    if (c.cells.size() == 2 && c.value < 100) {
      EXPECT_FLOAT_EQ(queued[0].Cell.X, r.X);
      EXPECT_FLOAT_EQ(queued[1].Cell.X, r.X + 18);
    }
  }
}

TEST_F(CellEffects, SheetParticleVariants) {
  // Sub-kind at given ages per variant; an alpha step of 30 keeps every frame visible, no life limit.
  struct Case { int kind; int variant; std::vector<std::pair<int, int>> ageCell; };
  // Kind 57 variant 0 shows cell 0 up to age 9 and 1 at age 10, then holds 4 from age 40. Kind 153
  // variant 0 returns to cell 0 at age 30 after reaching 4.
  const Case kCases[] = {
      {57, 0, {{1, 0}, {9, 0}, {10, 1}, {40, 4}, {60, 4}}},
      {57, 1, {{1, 5}, {8, 6}, {24, 8}, {40, 8}}},
      {57, 2, {{1, 9}, {10, 10}, {30, 12}, {50, 12}}},
      {57, 3, {{1, 13}, {20, 13}}},
      {57, 4, {{1, 14}, {20, 14}}},
      {57, 5, {{1, 15}, {20, 15}}},
      {153, 0, {{5, 0}, {6, 1}, {24, 4}, {30, 0}, {36, 1}}},
      {153, 1, {{4, 5}, {5, 0}, {20, 3}, {25, 0}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.kind << " v" << c.variant);
    ResetStageWorld();
    cEffectRecord& r = Spawn({c.kind, 0, 0x4000, c.variant, 255, 30, 1, 0, -1});
    size_t next = 0;
    // Steps until every listed age has been checked, requiring exactly one draw on every frame.
    for (int age = 1; next < c.ageCell.size(); ++age) {
      const std::vector<stDrawCommand> queued = Step(r);
      ASSERT_EQ(queued.size(), 1u);
      if (age == c.ageCell[next].first) {
        EXPECT_EQ(queued[0].Cell.Cell, c.ageCell[next].second) << "age " << age;
        ++next;
      }
      if (c.kind == 57 && c.variant == 5) {
        EXPECT_FLOAT_EQ(queued[0].Cell.ScaleY, 1);
        EXPECT_EQ(queued[0].Cell.Angle, 0x4000);
      }
      // Variant 3 draws its first frame at alpha 130 although it was spawned at 255.
      if (c.kind == 57 && c.variant == 3 && age == 1) { EXPECT_EQ(queued[0].Color >> 24, 130u); }
    }
  }
  // Scale: -0.01 a frame without a growth, never below 0; with one, the growth.
  ResetStageWorld();
  // A scale of 0.05 less 0.01 a frame reaches 0 on the fifth step; the other five steps check that
  // it holds at 0.
  cEffectRecord& shrinking = Spawn({57, 0, 0, 0, 255, 1, 0.05f, 0, -1});
  for (int i = 0; i < 10; ++i) Step(shrinking);
  EXPECT_FLOAT_EQ(shrinking.ScaleX, 0);
  // A growth of 0.5 passed in the scale-Y slot is added to scale X: 1 + 0.5 = 1.5 after one step.
  cEffectRecord& growing = Spawn({57, 0, 0, 0, 255, 1, 1, 0.5f, -1});
  Step(growing);
  EXPECT_FLOAT_EQ(growing.ScaleX, 1.5f);
}

// Kind 28 with the camera at 0: held at y 900, its age wraps to 0 after 240 and it picks a new
// colour. Rising from y -99 it ends, and one spawned at y 1200 ends on its first step.
TEST_F(CellEffects, LanternStartsOverAndEndsOnlyOffTheStage) {
  g_CameraY = 0;
  cEffectRecord& r = Spawn({28}, kX, 900);
  Step(r);
  const int firstRed = r.Red, firstGreen = r.Green, firstBlue = r.Blue;
  r.VerticalSpeed = 0;  // hold it on screen for the whole cycle
  for (int i = 1; i < 241; ++i) {
    Step(r);
    // Y is put back after every step in case the step moves it, so the lantern stays in place for
    // the whole cycle.
    r.Y = 900;
  }
  EXPECT_EQ(r.Age, 0) << "the age restarts once it passes 240";
  EXPECT_EQ(r.Kind, 28);
  Step(r);
  EXPECT_EQ(r.Age, 1);
  EXPECT_FALSE(r.Red == firstRed && r.Green == firstGreen && r.Blue == firstBlue) << "a new colour";
  r.Y = -99;
  r.VerticalSpeed = -2;
  Step(r);
  EXPECT_EQ(r.Kind, 0);
  cEffectRecord& low = Spawn({28}, kX, 1200);
  Step(low);
  EXPECT_EQ(low.Kind, 0);
}

// The kind-141 banner reaches x 372 by age 16 and stays there, while its red starts falling from
// 200 on the next step, by 10 at first.
TEST_F(CellEffects, BannerSlidesInAndFlashes) {
  cEffectRecord& r = Spawn({141});
  for (int age = 1; age <= 16; ++age) Step(r);
  EXPECT_FLOAT_EQ(r.X, 372);
  EXPECT_EQ(r.Red, 200);
  Step(r);
  EXPECT_FLOAT_EQ(r.X, 372);
  EXPECT_EQ(r.Red, 190);
}
