// The sprite effect kinds, each spawned fresh at (500, 400) and stepped: when each one ends, the sprite
// it queues on its first frame, the mended alpha wraps and bad variants, freeze and the inside test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effect_fixture.h"

namespace {

using EffectKinds = EffectTest;

// Each kind is spawned at (500, 400) with speed 0 and angle 0, then stepped until its Kind reads
// 0. The age reached must equal the listed life, and the record must be both cleared and inactive.
// StepToEnd stops at 2000 frames, so a life above that would read as 2000; the longest listed life
// is 460.
TEST_F(EffectKinds, FixedLivesEndAtExactlyTheirAge) {
  struct Case { int kind; int life; };
  // Kind to frames lived. For example, {63, 5} matches Kind63GrowsByFourPixelsAFrame, whose five
  // frames of growth leave Kind at 0.
  const Case kCases[] = {
      {1, 15},   {3, 220},  {4, 24},   {5, 10},   {6, 24},   {8, 26},   {9, 30},   {11, 86},  {12, 20},
      {13, 20},  {15, 30},  {17, 12},  {18, 10},  {20, 45},  {21, 25},  {23, 15},  {24, 15},  {25, 20},
      {27, 35},  {29, 20},  {32, 19},  {33, 30},  {35, 16},  {36, 24},  {37, 300}, {38, 20},  {39, 10},
      {41, 36},  {42, 20},  {43, 15},  {44, 15},  {47, 30},  {49, 30},  {51, 30},  {52, 6},   {54, 100},
      {55, 300}, {58, 14},  {59, 30},  {60, 14},  {61, 20},  {62, 60},  {63, 5},   {64, 30},  {65, 30},
      {66, 19},  {67, 60},  {68, 60},  {69, 15},  {72, 180}, {77, 60},  {78, 30},  {79, 30},  {80, 460},
      {81, 6},   {82, 50},  {84, 30},  {89, 40},  {90, 180}, {91, 10},  {92, 15},  {93, 22},  {94, 10},
      {96, 180}, {97, 150}, {98, 183}, {99, 40},  {113, 180}, {114, 120}, {115, 120}, {125, 400}, {126, 80},
      {155, 15}, {156, 10}, {202, 50}, {204, 90},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    // Resetting before each case means every kind spawns into a fresh world, not behind the
    // records of earlier cases.
    ResetStageWorld();
    cEffectRecord& record = Spawn(c.kind, 500, 400, 0, 0);
    EXPECT_EQ(StepToEnd(record), c.life);
    EXPECT_EQ(record.Kind, 0);
    EXPECT_EQ(record.Active, 0);
  }
}

// Lives set by motion, alpha, angle, sub-kind or parameter rather than a fixed count. In the
// second case the record starts at x 0 with speed 10 and angle 32768, which is half of the
// 65536-unit turn used by TurnSpin. 610 / 10 gives the expected end of 61 frames. The "ends after
// N" cases end one frame past N, so 200 gives 201.
TEST_F(EffectKinds, OtherEnds) {
  struct Case { const char* name; int kind; float x, y, speed; int angle, subKind, alphaStep, parameter; int end; };
  const Case kCases[] = {
      {"2 lives 400 frames at most", 2, 500, 400, 0, 0, 0, 0, 0, 400},
      {"2 ends once at x <= -610", 2, 0, 400, 10, 32768, 0, 0, 0, 61},
      {"73 ends below alpha 1", 73, 500, 400, 0, 0, 0, 0, 0, 18},
      {"74 lives its angle", 74, 500, 400, 0, 90, 0, 0, 0, 90},
      {"75 with angle 0 lives one frame", 75, 500, 400, 0, 0, 0, 0, 0, 1},
      {"86 ends at x <= -60", 86, 0, 400, 0, 0, 0, 0, 0, 43},
      {"86 ends at y <= -60", 86, 500, 0, 0, 0, 0, 1, 0, 43},
      {"111 ends after 200", 111, 500, 400, 0, 0, 0, 0, 0, 201},
      {"112 ends after 500", 112, 500, 400, 0, 0, 0, 0, 0, 501},
      {"116 ends after 399", 116, 500, 400, 0, 0, 0, 0, 0, 400},
      {"116 ends at y <= -1200", 116, 500, -1199.5f, 0, 0, 0, 0, 0, 1},
      {"117 outside every object: one frame", 117, 500, 400, 0, 0, 0, 0, 0, 1},
      {"118 outside every object: one frame", 118, 500, 400, 0, 0, 0, 0, 0, 1},
      {"120 ends at its sub-kind value", 120, 500, 400, 0, 0, 25, 0, 0, 25},
      {"121 ends at its sub-kind value", 121, 500, 400, 0, 0, 7, 0, 0, 7},
      {"202 with parameter 7", 202, 500, 400, 0, 0, 0, 0, 7, 7},
  };
  // Alpha is always 255 here; only position, speed, angle, sub-kind, alpha step and parameter vary
  // by case.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    cEffectRecord& record = Spawn(c.kind, c.x, c.y, c.speed, c.angle, c.subKind, 255, c.alphaStep, c.parameter);
    EXPECT_EQ(StepToEnd(record), c.end);
  }
}

// These three records share one world with no reset between them, and each end is decided after
// spawning.
TEST_F(EffectKinds, EndsThatTheRecordOrItsSpawnerSet) {
  cEffectRecord& ring = Spawn(85, 500, 400, 0, 0, 10);
  // AuxB is written after Spawn but before the first step, and kind 85 ends at that age (12)
  // instead of any spawn value.
  ring.AuxB = 12;
  EXPECT_EQ(StepToEnd(ring), 12);

  // With parameter -1, kind 202 never clears Kind. StepToEnd therefore returns its own limit of
  // 1000 rather than a life.
  cEffectRecord& endless = Spawn(202, 500, 400, 0, 0, 0, 255, 0, -1);
  EXPECT_EQ(StepToEnd(endless, 1000), 1000);
  EXPECT_EQ(endless.Kind, 202);

  cEffectRecord& label = Spawn(204);
  Step(label);
  // Kind 204 marks itself persistent on its first frame but still ends at age 90.
  EXPECT_EQ(label.Persistent, 1);
  EXPECT_EQ(StepToEnd(label), 90);
}

// The expected draw command, field for field. slot is the index into g_ImageSets that SlotOf
// computes, and colour is ARGB with alpha in the top byte.
struct Sprite {
  int slot;
  SpriteRect source, destination;
  int rotation;
  uint32_t colour;
  int priority;
};

// Source rectangles are compared exactly. Destinations get a 1e-3 tolerance because they come from
// float arithmetic on the spawn point. The trace prints the whole command through PrintTo when any
// field fails.
void ExpectSprite(const stDrawCommand& command, const Sprite& e) {
  SCOPED_TRACE(::testing::PrintToString(command));
  EXPECT_EQ(command.Type, kDrawWholeImage);
  EXPECT_EQ(SlotOf(command), e.slot);
  const WholeImageBody& b = command.Image;
  EXPECT_FLOAT_EQ(b.Source.x, e.source.x);
  EXPECT_FLOAT_EQ(b.Source.y, e.source.y);
  EXPECT_FLOAT_EQ(b.Source.w, e.source.w);
  EXPECT_FLOAT_EQ(b.Source.h, e.source.h);
  EXPECT_NEAR(b.Destination.x, e.destination.x, 1e-3);
  EXPECT_NEAR(b.Destination.y, e.destination.y, 1e-3);
  EXPECT_NEAR(b.Destination.w, e.destination.w, 1e-3);
  EXPECT_NEAR(b.Destination.h, e.destination.h, 1e-3);
  EXPECT_EQ(b.Angle, e.rotation);
  EXPECT_EQ(command.Color, e.colour);
  EXPECT_EQ(command.Priority, e.priority);
}

// Spawned at (500, 400) with speed 0, angle 0, sub-kind 0, alpha 255, on a fresh record.
TEST_F(EffectKinds, FirstFrameSpriteOfEachFixedKind) {
  // P is the priority most kinds queue at; cases with another priority spell it out.
  constexpr int P = 38767;
  struct Case { int kind; Sprite sprite; };
  // Most destinations are centred on the spawn point. Kind 1 draws a 14-pixel square at 500 - 14/2
  // = 493 with alpha 0x64 = 100, the level EffectPixels reads back. Kind 202 is 121 wide, so its x
  // is 500 - 60.5 = 439.5.
  const Case kCases[] = {
      {1, {46, {864, 128, 160, 160}, {493, 393, 14, 14}, 0, 0x64FFFFFF, P}},
      {2, {46, {0, 1017, 610, 3}, {500, 400, 610, 3}, 0, 0xFFFFFFFF, 42367}},
      {3, {46, {0, 735, 860, 14}, {500, 400, 860, 14}, 0, 0xFFFFB4B4, 33767}},
      {4, {46, {134, 43, 24, 24}, {488, 388, 24, 24}, 0, 0xD3FFFFFF, P}},
      {5, {46, {0, 110, 128, 128}, {490, 390, 20, 20}, 600, 0xFFFFFFFF, P}},
      {6, {46, {257, 288, 128, 128}, {436, 336, 128, 128}, 0, 0xFFFFFFFF, P}},
      {8, {46, {110, 0, 43, 43}, {479, 379, 43, 43}, 1100, 0xFFFFFFFF, P}},
      {9, {46, {0, 110, 128, 128}, {485, 385, 30, 30}, 600, 0xF7FFFFFF, P}},
      {11, {46, {196, 0, 188, 20}, {406, 390, 188, 20}, 0, 0xD0FFFFFF, P}},
      {12, {46, {110, 43, 24, 24}, {487, 387, 26, 26}, 0, 0xD5FFFFFF, P}},
      {13, {46, {134, 43, 24, 24}, {493, 393, 14, 14}, 0, 0xE1FFFFFF, P}},
      {15, {46, {158, 43, 24, 24}, {499, 399, 4, 4}, 1900, 0xF9B4B4FF, P}},
      {18, {46, {0, 110, 128, 128}, {489, 393, 22, 13}, 0, 0xF1FFFFFF, 40267}},
      {20, {46, {196, 20, 36, 36}, {482, 382, 37, 37}, 1200, 0xE1FFFFFF, P}},
      {21, {46, {592, 1017, 15, 3}, {498, 400, 4, 3}, 0, 0xBFFFFFFF, 39767}},
      {23, {46, {602, 1017, 5, 3}, {498, 400, 2, 3}, 0, 0xBFFFFFFF, 39767}},
      {29, {46, {110, 0, 43, 43}, {479, 379, 30, 30}, 1100, 0xF3D7D7FF, P}},
      {32, {46, {260, 186, 64, 32}, {496, 400, 64, 32}, 32768, 0xF0FFFFFF, P}},
      {35, {46, {128, 130, 132, 132}, {492, 392, 16, 16}, 0, 0xDCFFFFFF, P}},
      {36, {46, {0, 238, 16, 15}, {492, 393, 16, 15}, 1300, 0xDEFFFFFF, P}},
      {38, {46, {0, 110, 128, 128}, {493, 393, 14, 14}, 600, 0xF4FFFFFF, P}},
      {39, {46, {79, 392, 97, 13}, {450, 388, 97, 13}, 0, 0xD9FFFFFF, P}},
      {41, {46, {79, 405, 121, 28}, {440, 386, 64, 14}, 0, 0x92FFFFFF, P}},
      {42, {46, {390, 93, 92, 92}, {492, 392, 16, 16}, 65536 - 800, 0x0FFFFFFF, P}},
      {43, {46, {597, 61, 130, 130}, {481, 381, 38, 38}, 0, 0xE2FFFFFF, P}},
      {44, {46, {597, 61, 130, 65}, {486, 367, 28, 43}, 0, 0xE2FFFFFF, P}},
      {47, {46, {728, 60, 62, 62}, {484, 384, 32, 32}, 2000, 0xF2FFFFFF, P}},
      {49, {46, {134, 43, 24, 24}, {485, 385, 29, 29}, 0, 0x3CFFFFFF, P}},
      {51, {46, {134, 43, 24, 24}, {485, 385, 29, 29}, 0, 0x3CFFFFFF, P}},
      {52, {46, {603, 1017, 4, 3}, {498, 400, 4, 3}, 0, 0xBFFFFFFF, 39767}},
      {54, {46, {550, 191, 100, 100}, {375, 280, 250, 250}, 0, 0x04FFFFFF, P}},
      {58, {46, {1003, 185, 30, 30}, {485, 385, 30, 30}, 1300, 0xDEFFFFFF, P}},
      {59, {46, {919, 944, 80, 80}, {490, 390, 20, 20}, 80, 0x41B4B4FF, P}},
      {61, {45, {96, 735, 80, 80}, {500, 400, 80, 80}, 1200, 0xEB9191FF, P}},
      {62, {46, {550, 317, 50, 50}, {474, 374, 52, 52}, 65536 - 700, 0xF1FFFFFF, P}},
      {64, {46, {0, 110, 128, 128}, {426, 326, 148, 148}, 1400, 0xF2FFFFFF, P}},
      {65, {46, {0, 110, 128, 128}, {426, 326, 148, 148}, 1400, 0xF2FFFFFF, P}},
      {68, {46, {528, 0, 100, 28}, {450, 386, 100, 28}, 0, 0x14FFFFCD, P}},
      {69, {46, {932, 408, 91, 210}, {488, 386, 13, 29}, 0, 0xE2FFFFFF, P}},
      {78, {46, {293, 262, 127, 91}, {441, 355, 127, 91}, 16384, 0x0AFFFFFF, P}},
      {79, {46, {0, 574, 102, 54}, {455, 373, 102, 54}, 0, 0x0AFFFFFF, P}},
      {85, {46, {1024, 345, 230, 230}, {500, 400, 0, 0}, 0, 0xE1FFFFFF, P}},
      {92, {46, {632, 0, 29, 37}, {490, 390, 20, 20}, 32768, 0xC8FFFFFF, P}},
      {97, {46, {0, 238, 16, 15}, {492, 393, 16, 15}, 1300, 0xE5FFFFFF, P}},
      {99, {46, {919, 944, 80, 80}, {500, 400, 4, 80}, 0, 0x69FFFFFF, 33265}},
      {113, {28, {1400, 120, 104, 36}, {448, 381, 104, 36}, 0, 0xF0FFFFFF, 39767}},
      {114, {28, {1400, 156, 140, 36}, {430, 381, 140, 36}, 0, 0xF0FFFFFF, 39767}},
      {115, {28, {1400, 192, 140, 36}, {430, 381, 140, 36}, 0, 0xF0FFFFFF, 39767}},
      {125, {42, {289, 203, 208, 208}, {396, 296, 208, 208}, 200, 0xFFFFFFFF, 33217}},
      {202, {7, {0, 744, 121, 8}, {439.5f, 400, 121, 8}, 0, 0xFFFFFFFF, 33272}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    ResetStageWorld();
    cEffectRecord& record = Spawn(c.kind);
    Step(record);
    if (c.kind == 85) {
      // A fresh record grows by its sub-kind value 0 and so queues nothing.
      EXPECT_TRUE(g_DrawQueue.empty());
      continue;
    }
    // ASSERT returns from the whole test body, so a kind that queues other than one sprite also
    // stops the cases after it.
    ASSERT_EQ(g_DrawQueue.size(), 1u);
    ExpectSprite(g_DrawQueue[0], c.sprite);
  }
}

// The player position is set first because kind 204 reads it on its first frame. The three records
// share the world without a reset.
TEST_F(EffectKinds, FirstFrameSpritesThatReadTheirSpawnOrThePlayer) {
  g_Player.PositionX = 300;
  g_Player.PositionY = 200;
  cEffectRecord& label = Spawn(204);
  Step(label);
  ASSERT_EQ(g_DrawQueue.size(), 1u);
  ExpectSprite(g_DrawQueue[0], {33, {1628, 80, 133, 43}, {238, 169.2f, 133, 43}, 0, 0xFFFFFFFF, 33267});

  // With speed 100 the wave is drawn 100 wide, centred at 500 - 50 = 450.
  cEffectRecord& wave = Spawn(155, 500, 400, 100);
  Step(wave);
  ASSERT_EQ(g_DrawQueue.size(), 1u);
  ExpectSprite(g_DrawQueue[0], {46, {950, 677, 273, 83}, {450, 384, 100, 32}, 0, 0xA0FFFFFF, 38767});

  // AuxA and AuxB are written before the first step. The ring then queues a 46-pixel square
  // centred at 500 - 23 = 477.
  cEffectRecord& ring = Spawn(85, 500, 400, 0, 0, 10);
  ring.AuxA = 6;
  ring.AuxB = 30;
  Step(ring);
  ASSERT_EQ(g_DrawQueue.size(), 1u);
  ExpectSprite(g_DrawQueue[0], {46, {1024, 345, 230, 230}, {477, 377, 46, 46}, 0, 0xFFFFFFFF, 38767});
}

// Random kinds under a fixed seed: the picture, its place in the queue and a colour within the kind's range.
TEST_F(EffectKinds, FirstFrameSpritesOfRandomKinds) {
  // Only the slot, priority and source size are pinned, since colours are drawn at random.
  struct Case { int kind; int slot; SpriteRect source; int priority; };
  const Case kCases[] = {
      {17, 46, {409, 250, 65, 12}, 38767},   {24, 46, {591, 400, 40, 40}, 38767},  {25, 46, {110, 43, 24, 24}, 38767},
      {27, 46, {884, 0, 68, 30}, 39767},     {33, 46, {952, 0, 29, 29}, 39767},    {53, 46, {224, 98, 32, 32}, 38767},
      {60, 46, {632, 405, 48, 48}, 38767},   {63, 46, {632, 405, 48, 48}, 38767},  {72, 46, {727, 375, 107, 42}, 38767},
      {73, 46, {550, 317, 50, 50}, 38767},   {74, 46, {550, 317, 50, 50}, 38767},  {77, 46, {834, 374, 95, 43}, 38767},
      {80, 46, {34, 471, 19, 19}, 42367},    {81, 46, {1188, 0, 132, 132}, 38767}, {82, 46, {786, 749, 128, 128}, 38767},
      {84, 46, {928, 0, 12, 12}, 33267},     {86, 39, {1742, 364, 43, 43}, 38767}, {87, 39, {1614, 364, 16, 16}, 38767},
      {89, 46, {834, 374, 95, 43}, 38767},   {90, 46, {786, 749, 128, 128}, 38767}, {91, 46, {834, 374, 95, 43}, 38767},
      {93, 46, {34, 471, 19, 19}, 42367},    {94, 46, {0, 333, 45, 11}, 38767},    {96, 41, {382, 548, 36, 36}, 38767},
      {112, 46, {0, 0, 100, 100}, 42367},    {120, 46, {110, 0, 43, 43}, 38767},   {121, 46, {132, 323, 50, 50}, 38767},
      {126, 42, {0, 203, 123, 123}, 33217},  {156, 46, {864, 128, 160, 160}, 38767},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    ResetStageWorld();
    // Reseeding after the reset makes every case start from the same random draws, whatever the
    // earlier cases consumed.
    SeedRandom(3);
    cEffectRecord& record = Spawn(c.kind, 500, 400, 0, 0, 0, 255, 0, 0);
    // Kind 53's AuxA is forced to 0 after spawning, so the first frame does not depend on what the
    // spawn left there.
    if (c.kind == 53) record.AuxA = 0;
    Step(record);
    // Some kinds may queue more than one command, so only the last one queued is checked.
    ASSERT_GE(g_DrawQueue.size(), 1u);
    const stDrawCommand& command = g_DrawQueue.back();
    SCOPED_TRACE(::testing::PrintToString(command));
    EXPECT_EQ(SlotOf(command), c.slot);
    EXPECT_EQ(command.Priority, c.priority);
    EXPECT_FLOAT_EQ(command.Image.Source.y, c.source.y);
    EXPECT_FLOAT_EQ(command.Image.Source.w, c.source.w);
    EXPECT_FLOAT_EQ(command.Image.Source.h, c.source.h);
    // Source x is left unchecked for these two kinds only; every other field is still compared.
    if (c.kind != 87 && c.kind != 96) {
      EXPECT_FLOAT_EQ(command.Image.Source.x, c.source.x);
    }
  }
}

// The square starts at 8 and grows by 4 each frame. Its left edge stays centred: at size 24 it is
// 500 - 12 = 488. After the fifth frame the record is gone, matching kind 63's life of 5.
TEST_F(EffectKinds, Kind63GrowsByFourPixelsAFrame) {
  cEffectRecord& record = Spawn(63);
  for (int size : {8, 12, 16, 20, 24}) {
    Step(record);
    ASSERT_EQ(g_DrawQueue.size(), 1u);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].Image.Destination.w, static_cast<float>(size));
    EXPECT_FLOAT_EQ(g_DrawQueue[0].Image.Destination.x, 500 - size / 2.0f);
  }
  EXPECT_EQ(record.Kind, 0);
}

// Each would have wrapped its alpha through 0 or 255; it queues a clamped alpha or nothing instead.
TEST_F(EffectKinds, AlphasThatUsedToWrap) {
  // expectedAlpha -1 means the final frame must queue nothing. Any other value is compared with
  // the colour's top byte.
  struct Case { const char* name; int kind; int alpha; int steps; int expectedAlpha; };  // -1: nothing queued
  const Case kCases[] = {
      {"21 from age 23", 21, 255, 23, -1},        {"27 from age 31", 27, 255, 31, -1},
      {"87 from its 11th frame", 87, 255, 11, 255}, {"111 from age 149", 111, 255, 149, -1},
      {"125 at age 400", 125, 255, 400, -1},      {"126 spawned at alpha 100", 126, 100, 40, -1},
      {"49 past age 20", 49, 255, 25, 255},       {"96 past age 127", 96, 255, 150, -1},
  };
  // Only the last stepped frame is checked, because each Step clears the queue first.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    cEffectRecord& record = Spawn(c.kind, 500, 400, 0, 0, 0, c.alpha);
    for (int i = 0; i < c.steps; ++i) Step(record);
    EXPECT_EQ(record.Age, c.steps);
    if (c.expectedAlpha < 0) {
      EXPECT_TRUE(g_DrawQueue.empty());
    } else {
      ASSERT_EQ(g_DrawQueue.size(), 1u);
      EXPECT_EQ(g_DrawQueue[0].Color >> 24, static_cast<uint32_t>(c.expectedAlpha));
    }
  }
}

// A variant out of range draws nothing; the record still moves and lives its life. NaN converts to 0.
TEST_F(EffectKinds, BadVariantsQueueNothing) {
  // A life of -1 skips the end check for kinds whose end is not fixed. NaN speed or AuxA must
  // behave like variant 0 and draw.
  struct Case { const char* name; int kind; float speed; int subKind; int alphaStep; float auxA; bool draws; int life; };
  const float nan = std::nanf("");
  const Case kCases[] = {
      {"61 aux A 3", 61, 0, 0, 0, 3, false, 20},         {"61 aux A -1", 61, 0, 0, 0, -1, false, 20},
      {"61 aux A NaN is variant 0", 61, 0, 0, 0, nan, true, 20}, {"68 aux A 7", 68, 0, 0, 0, 7, false, 60},
      {"126 sub-kind 4", 126, 0, 4, 0, 0, false, 80},    {"126 sub-kind 65535", 126, 0, 65535, 0, 0, false, 80},
      {"86 alpha step 4", 86, 0, 0, 4, 0, false, -1},     {"86 alpha step -1", 86, 0, 0, -1, 0, false, -1},
      {"87 alpha step 9", 87, 0, 0, 9, 0, false, -1},     {"79 speed 20", 79, 20, 0, 0, 0, false, 30},
      {"79 speed -1", 79, -1, 0, 0, 0, false, 30},        {"79 speed NaN is variant 0", 79, nan, 0, 0, 0, true, 30},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    cEffectRecord& record = Spawn(c.kind, 500, 400, c.speed, 0, c.subKind, 255, c.alphaStep);
    // AuxA is overwritten after spawning and before the first step, so the variant under test is
    // the value the kind reads.
    record.AuxA = c.auxA;
    // Every one of the first 12 frames is checked, with the record's age reported on a mismatch.
    for (int i = 0; i < 12; ++i) {
      Step(record);
      EXPECT_EQ(!g_DrawQueue.empty(), c.draws) << "age " << record.Age;
    }
    if (c.life > 0) {
      EXPECT_EQ(StepToEnd(record), c.life);
    }
  }
  // Motion goes on: kind 79 moves 6 pixels a frame along its angle whatever its speed.
  cEffectRecord& arrow = Spawn(79, 500, 400, 20, 0);
  Step(arrow);
  EXPECT_FLOAT_EQ(arrow.X, 506);
}

// RunEffects steps the world rather than a single record, so the queue is cleared by hand before
// each frame. In both freeze states Age reaches 10, so freezing holds only the frame counter that
// picks the animation frame. For kind 155 the moving source x, 950 + 2 * 273 = 1496, is two frames
// along a strip of 273-wide frames.
TEST_F(EffectKinds, FrozenFrameCounterHoldsTheAnimationOf97And155) {
  struct Case { int kind; float speed; float sourceAtRest; float sourceMoving; };
  const Case kCases[] = {{97, 0, 0, 32}, {155, 100, 950, 950 + 2 * 273}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    // g_FreezeFrames is written after Spawn on each run; the frozen run goes first and the
    // unfrozen run leaves it at 0.
    for (int freeze : {1, 0}) {
      ResetStageWorld();
      cEffectRecord& record = Spawn(c.kind, 500, 400, c.speed);
      g_FreezeFrames = freeze;
      for (int i = 0; i < 10; ++i) {
        g_DrawQueue.clear();
        RunEffects();
      }
      EXPECT_EQ(record.Age, 10);
      ASSERT_EQ(g_DrawQueue.size(), 1u);
      EXPECT_FLOAT_EQ(g_DrawQueue[0].Image.Source.x, freeze ? c.sourceAtRest : c.sourceMoving);
    }
  }
}

// An active stage object of kind number 12 whose box holds the point.
class Kind12Object : public cEnemyObjectBase {};

// The box spans x 400 to 600 and y 300 to 500, and every record spawns at x 450. A point on the
// top edge (y 300) counts as outside. With ParameterA 1, kind 117 dies outside the box while kind
// 118 lives. An inactive object, or one whose kind number is not 12, lets nothing live even at y
// 400. AuxB ends at 1 exactly when the record lives.
TEST_F(EffectKinds, InsideTestOfKinds117And118) {
  struct Case { const char* name; int kind; uint8_t active; int kindNumber; float parameterA; float y; bool lives; };
  const Case kCases[] = {
      {"117 inside the box", 117, 1, 12, 0, 400, true},     {"117 on the box edge", 117, 1, 12, 0, 300, false},
      {"117 outside, parameter A 1", 117, 1, 12, 1, 200, false}, {"118 outside, parameter A 1", 118, 1, 12, 1, 200, true},
      {"118 inside the box", 118, 1, 12, 0, 400, true},     {"inactive object", 117, 0, 12, 0, 400, false},
      {"other kind number", 118, 1, 11, 1, 400, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    // Ownership of the object passes to StageObjects through the move below, and the object's
    // fields are set before it is pushed.
    auto object = std::make_unique<Kind12Object>();
    object->Active = c.active;
    object->KindNumber = c.kindNumber;
    object->ParameterA = c.parameterA;
    object->Box = ObjectBox{300, 400, 600, 500};  // top, left, right, bottom
    cCharacterManagerObj.StageObjects.push_back(std::move(object));
    cEffectRecord& record = Spawn(c.kind, 450, c.y, 0, 0);
    Step(record);
    EXPECT_EQ(record.Kind != 0, c.lives);
    EXPECT_EQ(record.AuxB, c.lives ? 1.0f : 0.0f);
  }
}

// With the player straight below the spawn point, the angle becomes 16384, a quarter of the
// 65536-unit turn. A NaN X on the next frame leaves that angle as it was.
TEST_F(EffectKinds, Kind17TurnsTowardThePlayerAndKeepsItsAngleOnBadPositions) {
  g_Player.PositionX = 500;
  g_Player.PositionY = 900;
  cEffectRecord& record = Spawn(17, 500, 400, 0, 0);
  Step(record);
  EXPECT_EQ(record.Angle, 16384.0f);  // straight down
  record.X = std::nanf("");
  Step(record);
  EXPECT_EQ(record.Angle, 16384.0f);
}

}  // namespace
