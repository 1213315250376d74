// The screen wipe frame by frame: what each pattern queues at its key frames, how it ends or holds, and
// the effects patterns 15 to 17 spawn, read from the draw queue and the effect pool.
#include "engine/wipe.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "stageworld/character_manager.h"

namespace {

// SetUp seeds the generator with this value and the riser test reseeds with it to replay the same
// draws.
constexpr uint32_t kSeed = 20261214;

// Stands in for loaded images with 100 image sets holding only handle numbers, and resets queue,
// effects and wipe around each test.
class WipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDrawQueueState();
    ResetStageWorld();
    ResetWipe();
    SeedRandom(kSeed);
    // 100 sets so that the wipe's set 99 is a valid index.
    g_ImageSets.assign(100, stImageSet{});
    // Handle numbers queueing never looks behind: set 22 one image, set 99 eight cells.
    for (stImageSet& set : g_ImageSets) set.Handles.clear();
    g_ImageSets[kWipeSet].Handles = {900022};
    g_ImageSets[kWipeSheetSet].Handles.assign(8, 900099);
  }
  void TearDown() override {
    ResetDrawQueueState();
    ResetStageWorld();
    ResetWipe();
    g_ImageSets.clear();
  }

  // Starts `pattern`, runs frames 0..f - 1 and returns what frame f queues.
  static std::vector<stDrawCommand> QueueAt(int pattern, int f) {
    // Each earlier frame's queue is discarded, so the result holds only frame f: QueueAt(p, 5)
    // calls DrawTransition six times and keeps the sixth.
    cWipeManagerObj.WipeSet(pattern);
    for (int i = 0; i < f; ++i) {
      DrawTransition();
      g_DrawQueue.clear();
    }
    DrawTransition();
    std::vector<stDrawCommand> queued = g_DrawQueue;
    g_DrawQueue.clear();
    return queued;
  }

  // Counts active records of one kind in the effect pool, skipping inactive slots.
  static int LiveEffects(int kind) {
    int count = 0;
    for (const cEffectRecord& r : cCharacterManagerObj.MainEffects) count += (r.Active && r.Kind == kind);
    return count;
  }
};

void ExpectRect(const SpriteRect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.w, w);
  EXPECT_FLOAT_EQ(r.h, h);
}

// Alpha sits in the colour's top byte: 0xFFFFFFFF gives 255.
uint8_t AlphaOf(const stDrawCommand& c) { return static_cast<uint8_t>(c.Color >> 24); }

}  // namespace

TEST_F(WipeTest, UncoverFadesByTenAndGoesIdle) {
  struct Case { const char* name; int pattern; float sourceX; };
  // The white variant differs only in where its source is cut, x 401 instead of 0.
  const Case kCases[] = {{"dark", None, 0}, {"white", NoneWhite, 401}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    cWipeManagerObj.WipeSet(c.pattern);
    for (int f = 0; f < 26; ++f) {
      SCOPED_TRACE(f);
      DrawTransition();
      ASSERT_EQ(g_DrawQueue.size(), 1u);
      // Frame 25 still draws at alpha 5; at frame 26, 255 - 260 is below zero and nothing is
      // queued.
      EXPECT_EQ(AlphaOf(g_DrawQueue[0]), 255 - 10 * f);
      EXPECT_EQ(g_DrawQueue[0].Color & 0xFFFFFF, 0xFFFFFFu);
      EXPECT_EQ(g_DrawQueue[0].Priority, 0x7FFF);
      EXPECT_FLOAT_EQ(g_DrawQueue[0].Image.Source.x, c.sourceX);
      ExpectRect(g_DrawQueue[0].Image.Destination, 0, 0, 1920, 1080);
      g_DrawQueue.clear();
    }
    EXPECT_EQ(cWipeManagerObj.Pattern, None == c.pattern ? None : NoneWhite);
    DrawTransition();  // F 26: alpha 0
    EXPECT_TRUE(g_DrawQueue.empty());
    EXPECT_EQ(cWipeManagerObj.Pattern, Blank);
    // Frame counts every DrawTransition since WipeSet, 27 calls here.
    EXPECT_EQ(cWipeManagerObj.Frame, 27);
  }
}

TEST_F(WipeTest, BlindsGrowColumnByColumn) {
  // Frame 5: columns -1..5 still growing, column 5 of width 0.
  const std::vector<stDrawCommand> dark = QueueAt(LeftBlind, 5);
  ASSERT_EQ(dark.size(), 7u);
  for (int j = -1; j <= 5; ++j) {
    SCOPED_TRACE(j);
    // Commands come in column order from -1, so column j is at index j + 1.
    const stDrawCommand& c = dark[static_cast<size_t>(j + 1)];
    ExpectRect(c.Image.Source, 0, 0, 20, 20);
    // Column -1 starts at x -44 and is 30 wide; column 5 starts at x 250 and is 0 wide.
    ExpectRect(c.Image.Destination, static_cast<float>(49 * j + 5), 0, static_cast<float>(5 * (5 - j)), 1080);
    EXPECT_EQ(c.Color, 0xFFFFFFFFu);
  }
  EXPECT_EQ(cWipeManagerObj.ColumnFrames, 10);

  // Frame 40: settled columns in their 48-px slots, growing ones, and the full-screen square last.
  const std::vector<stDrawCommand> full = QueueAt(LeftBlind, 40);
  // 42 columns, -1 to 40, then the square at index 42.
  ASSERT_EQ(full.size(), 43u);
  ExpectRect(full[0].Image.Destination, -48, 0, 48, 1080);             // column -1, settled
  ExpectRect(full[31].Image.Destination, 48 * 30, 0, 48, 1080);        // column 30, settled at F 40
  ExpectRect(full[32].Image.Destination, 49 * 31 - 30, 0, 45, 1080);   // column 31, still growing
  ExpectRect(full[42].Image.Source, 0, 0, 50, 50);
  ExpectRect(full[42].Image.Destination, 0, 0, 1920, 1080);

  // The white blinds grow 3 px a frame at the same x and never add the square.
  const std::vector<stDrawCommand> white = QueueAt(LeftBlind_White, 5);
  ASSERT_EQ(white.size(), 7u);
  ExpectRect(white[0].Image.Source, 401, 301, 19, 19);
  // The same x as dark column -1, growing 3 px a frame: 3 × 6 = 18 wide.
  ExpectRect(white[0].Image.Destination, -44, 0, 18, 1080);
  EXPECT_EQ(QueueAt(LeftBlind_White, 40).size(), 42u);
}

TEST_F(WipeTest, SideSweepRestartsEveryFiftyOneFrames) {
  struct Case { int f; float edgeX; };
  // The edge moves 20 px a frame from -1,260 to -260 at frame 50, restarts at 20 on frame 51, is
  // at 200 by frame 60 and still at frame 101, and is back at 20 on frame 102.
  const Case kCases[] = {{0, -1260}, {50, -260}, {51, 20}, {52, 40}, {60, 200}, {101, 200}, {102, 20}};
  cWipeManagerObj.WipeSet(LeftSide);
  int f = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.f);
    // Frames between checkpoints are drawn and thrown away.
    while (f < c.f) {
      DrawTransition();
      g_DrawQueue.clear();
      ++f;
    }
    DrawTransition();
    ++f;
    ASSERT_EQ(g_DrawQueue.size(), 2u);
    ExpectRect(g_DrawQueue[0].Image.Destination, c.edgeX, 0, 1920, 1080);
    ExpectRect(g_DrawQueue[1].Image.Source, 0, 0, 100, 300);
    // The second command trails the first by 1,280 px.
    ExpectRect(g_DrawQueue[1].Image.Destination, c.edgeX - 1280, 0, 1920, 1080);
    g_DrawQueue.clear();
  }
}

TEST_F(WipeTest, CheckGrowsThenStopsInsideItsImage) {
  const std::vector<stDrawCommand> at40 = QueueAt(Check, 40);
  ASSERT_EQ(at40.size(), 2u);
  // At g 40 the 320 × 240 source is drawn at twice its size.
  ExpectRect(at40[0].Image.Source, 400, 0, 320, 240);
  ExpectRect(at40[0].Image.Destination, 0, 0, 640, 480);
  ExpectRect(at40[1].Image.Destination, 0, 0, 0, 720);

  // Past g 120 the source stays the whole check block (x 400..1360, y 0..720 of the 1360 x 900 image).
  const std::vector<stDrawCommand> late = QueueAt(Check, 400);
  ASSERT_EQ(late.size(), 2u);
  ExpectRect(late[0].Image.Source, 400, 0, 960, 720);
  // Twice the 960 × 720 block, as at g 40.
  ExpectRect(late[0].Image.Destination, 0, 0, 1920, 1440);
  ExpectRect(late[1].Image.Destination, 0, 0, 2880, 720);
  EXPECT_TRUE(QueueAt(Check, 0).empty());  // g 0: an empty source, dropped by the queue
}

TEST_F(WipeTest, TileZoomTurnsThenCovers) {
  const std::vector<stDrawCommand> early = QueueAt(12, 5);
  ASSERT_EQ(early.size(), 5u * 34u * 2u);  // columns 0..4 from each side
  const stDrawCommand& first = early[0];   // column 0, row 0: d 5, half size
  EXPECT_EQ(first.Priority, 0x7FFE);
  ExpectRect(first.Image.Source, 401, 301, 19, 19);
  // 16 px, half of the 32 px cell, centred 8 px in from each edge of column 0, row 0.
  ExpectRect(first.Image.Destination, 8, 8, 16, 16);
  // 1,638 per step of d: 8,190 at d 5.
  EXPECT_EQ(first.Image.Angle, 5 * 1638);
  // The mirrored tile from the right side: 1,920 - 8 - 16 = 1,896.
  ExpectRect(early[1].Image.Destination, 1896, 8, 16, 16);
  const stDrawCommand& last = early.back();  // column 4, row 33: d 1
  // A tenth of 32 per step of d gives 3.2 px at d 1, centred on column 4 from the right (centre x
  // 1,920 - 144) and row 33 (centre y 32 × 33 + 16).
  ExpectRect(last.Image.Destination, 1920 - 144 - 1.6f, 32 * 33 + 16 - 1.6f, 3.2f, 3.2f);
  EXPECT_EQ(last.Image.Angle, 1638);

  // From frame 39 every tile is whole and still, and together they cover the screen.
  const std::vector<stDrawCommand> full = QueueAt(12, 39);
  // 60 columns of 32 px times 34 rows.
  ASSERT_EQ(full.size(), 2040u);
  std::vector<bool> column(60, false);
  for (const stDrawCommand& c : full) {
    EXPECT_EQ(c.Image.Angle, 0);
    EXPECT_FLOAT_EQ(c.Image.Destination.w, 32);
    column[static_cast<size_t>(c.Image.Destination.x / 32)] = true;
  }
  for (size_t i = 0; i < column.size(); ++i) EXPECT_TRUE(column[i]) << "column at x " << 32 * i;
  // The last row ends at 34 × 32 = 1,088, past the 1,080 screen bottom.
  EXPECT_FLOAT_EQ(full.back().Image.Destination.y + 32, 1088);
  EXPECT_TRUE(QueueAt(12, 0).empty());
}

TEST_F(WipeTest, CloudRowsRiseAndClampAtTheTop) {
  struct Case { int pattern; uint32_t rgb; float settledOffsetY; };
  // Pattern 14 settles at 720 - 17 × 120 = -1,320.
  const Case kCases[] = {{13, 0x000000, -680}, {14, 0x404040, 720 - 17 * 120}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern);
    const std::vector<stDrawCommand> first = QueueAt(c.pattern, 0);
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first[0].Type, kDrawSheetCell);
    EXPECT_EQ(first[0].Cell.Cell, 1);
    EXPECT_FLOAT_EQ(first[0].Cell.X, -14);
    // The second strip of a row sits 1,280 px right of the first.
    EXPECT_FLOAT_EQ(first[1].Cell.X, 1266);
    EXPECT_FLOAT_EQ(first[0].Cell.Y, 703);
    EXPECT_FLOAT_EQ(first[4].Cell.ScaleX, 1280);
    EXPECT_FLOAT_EQ(first[4].Cell.ScaleY, 950);
    EXPECT_EQ(first[4].Cell.Cell, 0);
    EXPECT_FLOAT_EQ(first[4].Cell.Y, 863);  // the third row: OffsetY + 160
    EXPECT_EQ(first[0].Cell.Centered, 0);
    // Pattern 13 starts at alpha 55 in black, pattern 14 at 54 in dark grey.
    EXPECT_EQ(first[0].Color, (c.pattern == 13 ? 55u : 54u) << 24 | c.rgb);

    const std::vector<stDrawCommand> late = QueueAt(c.pattern, 119);
    EXPECT_FLOAT_EQ(cWipeManagerObj.OffsetY, c.settledOffsetY);
    // Rows clamp at the top: no cell is drawn above y -160.
    for (const stDrawCommand& cmd : late) EXPECT_GE(cmd.Cell.Y, -160);
    EXPECT_FLOAT_EQ(late[0].Cell.Y, -160);
    EXPECT_EQ(AlphaOf(late[0]), 255);
  }
  // The strips slide left 14 px a frame and jump back once they reach -1,280.
  QueueAt(13, 90);
  // 91 frames (0 to 90) at 14 px a frame give -1,274; the next frame would pass -1,280, so the
  // offset is back at 0.
  EXPECT_FLOAT_EQ(cWipeManagerObj.OffsetX, -14 * 91);
  DrawTransition();
  EXPECT_FLOAT_EQ(cWipeManagerObj.OffsetX, 0);
}

TEST_F(WipeTest, DarkBackdropSpawnsMotes) {
  cWipeManagerObj.WipeSet(16);
  for (int f = 0; f < 255; ++f) {
    DrawTransition();
    ASSERT_FALSE(g_DrawQueue.empty());
    const stDrawCommand& backdrop = g_DrawQueue.back();
    // The backdrop is the last command of each frame, its alpha one more than the frame number,
    // 255 on frame 254.
    EXPECT_EQ(backdrop.Color, uint32_t(f + 1) << 24 | 0x404040);
    EXPECT_EQ(backdrop.Cell.Cell, 0);
    EXPECT_FLOAT_EQ(backdrop.Cell.ScaleX, 1280);
    EXPECT_FLOAT_EQ(backdrop.Cell.ScaleY, 800);
    g_DrawQueue.clear();
  }
  EXPECT_EQ(LiveEffects(200), 41);
  EXPECT_EQ(cWipeManagerObj.Alpha, 255);

  // Empties the pool so pattern 15's count starts at zero.
  ResetStageWorld();
  QueueAt(15, 40);
  EXPECT_EQ(LiveEffects(200), 7);
}

TEST_F(WipeTest, RisersDrawTheirRandomNumbersInOrder) {
  QueueAt(17, 0);
  // The expected values are redrawn in the order the spawner drew them, subkind, x scale, speed,
  // y, then x, so any extra or reordered draw shifts every value.
  SeedRandom(kSeed);
  ASSERT_EQ(LiveEffects(203), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Halving, then taking modulo 14, gives subkinds 0 to 13.
    const int subKind = static_cast<int>((RandomU32() / 2) % 14);
    const float scaleX = RandomFloat(0.4f, 1.0f);
    const float speed = RandomFloat(3.0f, 7.0f);
    const float y = RandomFloat(0.0f, 760.0f);
    const float x = RandomFloat(0.0f, 1280.0f);
    const cEffectRecord& r = cCharacterManagerObj.MainEffects[static_cast<size_t>(i)];
    EXPECT_EQ(r.SubKind, subKind);
    EXPECT_FLOAT_EQ(r.ScaleX, scaleX);
    EXPECT_FLOAT_EQ(r.Speed, speed);
    EXPECT_FLOAT_EQ(r.Y, y);
    EXPECT_FLOAT_EQ(r.X, x);
    EXPECT_FLOAT_EQ(r.Angle, 0xC000);
    EXPECT_EQ(r.Alpha, 150);
    EXPECT_EQ(r.AlphaStep, -2);
    EXPECT_EQ(r.Parameter, 120);
  }
  // Cleared so the frame-40 count holds only risers from this run.
  ResetStageWorld();
  QueueAt(17, 40);
  EXPECT_EQ(LiveEffects(203), 56);
}

TEST_F(WipeTest, IdleAndUnknownPatternsDrawNothing) {
  for (int pattern : {8, 11, int(Blank), 19, -1}) {
    SCOPED_TRACE(pattern);
    EXPECT_TRUE(QueueAt(pattern, 3).empty());
    // Frame still counts the four calls though nothing is drawn.
    EXPECT_EQ(cWipeManagerObj.Frame, 4);
  }
  QueueAt(LeftBlind, 60);
  cWipeManagerObj.WipeSet(None);
  // WipeSet restarts from frame 0 even in the middle of the blinds, and the next frame starts the
  // uncover at full alpha.
  EXPECT_EQ(cWipeManagerObj.Frame, 0);
  DrawTransition();
  EXPECT_EQ(AlphaOf(g_DrawQueue.at(0)), 255);
}
