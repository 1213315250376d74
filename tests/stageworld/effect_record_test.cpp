// The effect record's frame step and companions: alpha arithmetic and packing, the kind dispatch, first
// work run once, a reused record's leftovers, r15, and the spawner's ring when it is saturated.
#include <gtest/gtest.h>

#include "effect_fixture.h"
#include "engine/argb.h"
#include "stageworld/effects/effect_steps.h"

namespace {

using EffectRecord = EffectTest;

bool SameRecord(const cEffectRecord& a, const cEffectRecord& b) {
  return a.Label == b.Label && a.Kind == b.Kind && a.Active == b.Active && a.Persistent == b.Persistent &&
         a.Age == b.Age && a.FrameCounter == b.FrameCounter && a.Angle == b.Angle && a.Spin == b.Spin &&
         a.Alpha == b.Alpha && a.AlphaStep == b.AlphaStep && a.Red == b.Red && a.Green == b.Green &&
         a.Blue == b.Blue && a.HalfWidth == b.HalfWidth && a.HalfHeight == b.HalfHeight && a.ScaleX == b.ScaleX &&
         a.ScaleY == b.ScaleY && a.SubKind == b.SubKind && a.Speed == b.Speed && a.VerticalSpeed == b.VerticalSpeed &&
         a.AuxA == b.AuxA && a.SubKindValue == b.SubKindValue && a.AuxB == b.AuxB && a.AuxC == b.AuxC &&
         a.X == b.X && a.Y == b.Y && a.Parameter == b.Parameter;
}

TEST(EffectAlpha, AddAlphaClampsAndPackArgbKeepsTheLowByte) {
  struct Case { const char* name; int start; int delta; int expected; };
  const Case kCases[] = {
      {"plain", 100, 20, 120},          {"overshoot up", 250, 40, 255},       {"overshoot down", 10, -40, 0},
      {"exactly 255", 200, 55, 255},    {"exactly 0", 30, -30, 0},           {"int max delta", 1, 2147483647, 255},
      {"int min delta", 1, -2147483647 - 1, 0}, {"out of range start", 900, -1, 255},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    cEffectRecord record;
    record.Alpha = c.start;
    record.AddAlpha(c.delta);
    EXPECT_EQ(record.Alpha, c.expected);
  }
  EXPECT_EQ(PackArgb(255, 1, 2, 3), 0xFF010203u);
  EXPECT_EQ(PackArgb(256, 0, 0, 0) >> 24, 0u);
  EXPECT_EQ(PackArgb(-5, 0, 0, 0) >> 24, 251u);
  EXPECT_EQ(PackArgb(0, 256, 257, -1), 0x000001FFu);
  EXPECT_EQ(WithAlpha(0x80, 0x404040), 0x80404040u);
  EXPECT_EQ(WithAlpha(256, 0xFFFFFF), 0x00FFFFFFu);
  EXPECT_EQ(WithAlpha(-1, 0x12345678), 0xFF345678u);  // the word's own alpha gives way
}

TEST(EffectAlpha, FormulaAlphasAreClampedBeforePacking) {
  EXPECT_EQ(FormulaColour(300), 0xFFFFFFFFu);
  EXPECT_EQ(FormulaColour(-7, 1, 2, 3), 0x00010203u);
}

TEST(EffectTurns, SpinWrapsIntoATurn) {
  cEffectRecord record;
  record.Spin = 65000;
  TurnSpin(record, 1400);
  EXPECT_EQ(record.Spin, 864);
}

TEST_F(EffectRecord, KindsWithoutBehaviourOnlyAge) {
  const int kKinds[] = {0, 301, -1, 83, 95, 140, 250, 299, 2147483647};
  for (int kind : kKinds) {
    SCOPED_TRACE(kind);
    cEffectRecord record;
    record.Kind = eEffectKind(kind);
    record.Active = 1;
    record.Alpha = 77;
    record.X = 12;
    record.Speed = 3;
    record.Angle = 100;
    cEffectRecord expected = record;
    expected.Age = 1;
    Step(record);
    EXPECT_TRUE(SameRecord(record, expected));
    EXPECT_TRUE(g_DrawQueue.empty());
  }
}

TEST_F(EffectRecord, FirstWorkRunsOnceAtAgeOne) {
  cEffectRecord& record = Spawn(33, 500, 400, 0, 0, 0, 12);
  Step(record);
  EXPECT_EQ(record.Alpha, 223);  // set to 230 at age 1, then -7 each frame
  const int red = record.Red, green = record.Green, blue = record.Blue;
  Step(record);
  Step(record);
  EXPECT_EQ(record.Alpha, 209);
  EXPECT_EQ(record.Red, red);
  EXPECT_EQ(record.Green, green);
  EXPECT_EQ(record.Blue, blue);
}

TEST_F(EffectRecord, AReusedRecordKeepsTheOldTint) {
  cEffectRecord& tinted = Spawn(33);
  Step(tinted);
  const uint32_t tint = PackArgb(0, tinted.Red, tinted.Green, tinted.Blue);
  tinted.Kill();
  cCharacterManagerObj.EffectCursor = 0;
  cEffectRecord& leaf = Spawn(53, 500, 400, 0, 0, 0, 255);
  ASSERT_EQ(&leaf, &tinted);
  Step(leaf);
  ASSERT_EQ(g_DrawQueue.size(), 1u);
  EXPECT_EQ(g_DrawQueue[0].Color & 0xFFFFFFu, tint);
}

TEST(EffectRand15, SequenceAndReset) {
  ResetStageWorld();
  EXPECT_EQ(Rand15(), 41);
  EXPECT_EQ(Rand15(), 18467);
  EXPECT_EQ(Rand15(), 6334);
  SeedRand15(7);
  Rand15();
  ResetStageWorld();
  EXPECT_EQ(Rand15(), 41);
}

// Kind 82 sheds children each frame; with every record active and the cursor on the shedder itself, the
// spawner must hand out other records and leave the shedder's own step intact.
TEST_F(EffectRecord, ASaturatedRingNeverHandsOutTheRecordBeingStepped) {
  CharacterManager& world = cCharacterManagerObj;
  const struct { const char* name; bool persistentBefore; } kCases[] = {{"busy ring", false},
                                                                        {"persistent record before it", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    world.EffectCursor = 10;
    cEffectRecord& shedder = Spawn(82, 500, 400, 0, 0);
    ASSERT_EQ(&shedder, &world.MainEffects[10]);
    for (cEffectRecord& record : world.MainEffects) record.Active = 1;
    // Four skips of active records bring the cursor onto the shedder (or onto a persistent record just
    // before it, stepped over onto the shedder).
    world.EffectCursor = 6;
    if (c.persistentBefore) {
      world.EffectCursor = 5;
      world.MainEffects[9].Persistent = 1;
    }
    Step(shedder);
    EXPECT_EQ(shedder.Kind, 82);
    EXPECT_EQ(shedder.Age, 1);
    EXPECT_EQ(g_DrawQueue.size(), 1u);
    EXPECT_EQ(world.MainEffects[11].Kind, 83);
  }
}

TEST_F(EffectRecord, SpawningOutsideAFrameStepIsUnchanged) {
  CharacterManager& world = cCharacterManagerObj;
  for (cEffectRecord& record : world.MainEffects) record.Active = 1;
  world.EffectCursor = 0;
  cEffectRecord& taken = Spawn(1);
  EXPECT_EQ(&taken, &world.MainEffects[4]);  // four active records skipped, the fifth overwritten
}

}  // namespace
