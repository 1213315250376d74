// Executing queued sprites in a headless kit: the four corners the kit is asked to draw (flip, scale,
// rotation, letterbox; cells with trim, clipping and centring), the draw state, and a few pixels; and the
// clipped piece of a cell, against rectangles written out.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/cell_clip.h"
#include "engine/dot_tables.h"
#include "engine/draw_queue.h"
#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/images.h"
#include "kit/testing/draw_log.h"
#include "kit/testing/headless.h"
#include "kit/testing/pixels.h"
#include "support/headless_screen.h"

namespace {

using kit::testing::DrawCall;
using kit::testing::DrawLog;

// Packs a colour given as ARGB into the kit's RGBA byte order, so 0xFFFF0000 becomes 255, 0, 0,
// 255 for each pixel.
int MakeSolidImage(int width, int height, uint32_t argb) {
  kit::testing::RgbaImage image;
  image.width = width;
  image.height = height;
  for (int i = 0; i < width * height; ++i) {
    image.rgba.insert(image.rgba.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)});
  }
  return kit::testing::MakeImage(image);
}

struct Quad {
  float x[4], y[4];  // top-left, top-right, bottom-right, bottom-left
};

// Passing right before left or bottom before top gives the mirrored quads that flips produce.
Quad Box(float left, float top, float right, float bottom) {
  return Quad{{left, right, right, left}, {top, top, bottom, bottom}};
}

void ExpectCorners(const DrawCall& call, const Quad& q) {
  SCOPED_TRACE(::testing::PrintToString(call));
  EXPECT_EQ(call.op, "quad");
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(call.x[i], q.x[i], 1e-3) << "corner " << i;
    EXPECT_NEAR(call.y[i], q.y[i], 1e-3) << "corner " << i;
  }
}

// Each test starts on a headless 1920x1080 screen, with one solid red 64x32 image wrapped as a
// single-handle set.
class DrawExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override { StartKit(1920, 1080); }
  void TearDown() override {
    kit::testing::StopDrawLog();
    ResetDrawQueueState();
    ResetFramePumpState();
    DxShutdown();
  }
  // The kit and both state tables are shut down and reset first, so a test can restart at another
  // window size; the image is made again on each start.
  void StartKit(int width, int height) {
    DxShutdown();
    ResetDrawQueueState();
    ResetFramePumpState();
    ASSERT_TRUE(testsupport::StartHeadlessScreen(width, height));
    image_ = MakeSolidImage(64, 32, 0xFFFF0000);
    ASSERT_NE(image_, -1);
    whole_.Handles = {image_};
    whole_.BlendKind = 1;
  }
  // Executes the queue and returns the calls the kit recorded.
  std::vector<DrawCall> Run() {
    // The log covers only sort and execute, so it holds just the draws queued since the last Run;
    // clearing the queue afterwards lets each case start empty.
    kit::testing::StartDrawLog();
    SortDrawQueue();
    ExecuteDrawQueue();
    std::vector<DrawCall> calls = DrawLog();
    kit::testing::StopDrawLog();
    g_DrawQueue.clear();
    return calls;
  }
  int image_ = -1;
  stImageSet whole_;
};

// x, y, w, h of the source rectangle, then its offset in the frame.
std::array<int, 6> PieceOf(const CellPiece& p) { return {p.x, p.y, p.w, p.h, p.offsetX, p.offsetY}; }

// The clip edges are fractions of the frame; every other field of the body is zero.
SheetCellBody ClippedBody(float left, float top, float right, float bottom) {
  SheetCellBody body{};
  body.ClipLeft = left;
  body.ClipTop = top;
  body.ClipRight = right;
  body.ClipBottom = bottom;
  return body;
}

}  // namespace

// Angle 16384 is a quarter turn. Centre (132, 66): the top-left offset (-32, -16) becomes (16,
// -32), giving (148, 34).
TEST_F(DrawExecuteTest, WholeImageCorners) {
  struct Case { const char* name; SpriteRect destination; int angle, flip; Quad expected; };
  const Case kCases[] = {
      {"as it is", {100, 50, 64, 32}, 0, 0, Box(100, 50, 164, 82)},
      {"flip 1 swaps left and right in place", {100, 50, 64, 32}, 0, 1, Box(164, 50, 100, 82)},
      {"flip 2 swaps top and bottom", {100, 50, 64, 32}, 0, 2, Box(100, 82, 164, 50)},
      {"flip 3 swaps both", {100, 50, 64, 32}, 0, 3, Box(164, 82, 100, 50)},
      {"flip 4 is no flip", {100, 50, 64, 32}, 0, 4, Box(100, 50, 164, 82)},
      {"flip 5 is no flip either", {100, 50, 64, 32}, 0, 5, Box(100, 50, 164, 82)},
      {"a negative flip is no flip", {100, 50, 64, 32}, 0, -1, Box(100, 50, 164, 82)},
      {"scaled from the destination size", {100, 50, 128, 16}, 0, 0, Box(100, 50, 228, 66)},
      // A quarter turn about the middle (132, 66): offset (x, y) becomes (-y, x).
      {"quarter turn", {100, 50, 64, 32}, 16384, 0, Quad{{148, 148, 116, 116}, {34, 98, 98, 34}}},
      {"negative quarter turn", {100, 50, 64, 32}, -16384, 0, Quad{{116, 116, 148, 148}, {98, 34, 34, 98}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Priority 0x8000, pivot at the middle of the destination, opaque white tint.
    DrawImageOfSetEx(&whole_, {0, 0, 64, 32}, c.destination, 0x8000, c.angle, 0.5f, 0.5f, 0xFFFFFFFF, c.flip);
    const std::vector<DrawCall> calls = Run();
    ASSERT_EQ(calls.size(), 1u);
    ExpectCorners(calls[0], c.expected);
    EXPECT_EQ(calls[0].source, image_);
  }
}

// Window 1000x540: scale 0.5 and a 20-pixel bar on each side.
TEST_F(DrawExecuteTest, LetterboxMapping) {
  // 540 / 1080 gives a scale of 0.5, so 1920 wide becomes 960 and (1000 - 960) / 2 leaves 20 on
  // each side.
  StartKit(1000, 540);
  ASSERT_FLOAT_EQ(g_LetterboxX, 20);
  DrawImageOfSetEx(&whole_, {8.7f, 4.2f, 16.9f, 8}, {100, 50, 33.8f, 8}, 0x8000, 0, 0.5f, 0.5f, 0xFFFFFFFF, 0);
  DrawImageOfSetEx(&whole_, {0, 0, 64, 32}, {100, 50, 64, 32}, 0x8000, 16384, 0.5f, 0.5f, 0xFFFFFFFF, 0);
  const std::vector<DrawCall> calls = Run();
  ASSERT_EQ(calls.size(), 2u);
  // The source rectangle is cut to whole pixels; the scale uses the unrounded sizes.
  EXPECT_EQ(calls[0].srcX, 8);
  EXPECT_EQ(calls[0].srcY, 4);
  EXPECT_EQ(calls[0].srcW, 16);
  EXPECT_EQ(calls[0].srcH, 8);
  // Destination x 100 * 0.5 + 20 = 70, y 25, width 33.8 * 0.5 = 16.9, height 4. For the turn, the
  // centre maps to (86, 33) and offset (-16, -8) becomes (8, -16), giving corner (94, 17).
  ExpectCorners(calls[0], Box(70, 25, 86.9f, 29));
  ExpectCorners(calls[1], Quad{{94, 94, 78, 78}, {17, 49, 49, 17}});
}

TEST_F(DrawExecuteTest, CellCorners) {
  stSpriteSheetTable table;
  stSpriteCell cell;  // a 30x40 rectangle at (10, 20), 5 and 6 pixels into a 50x60 frame
  cell.X = 10; cell.Y = 20; cell.Width = 30; cell.Height = 40;
  cell.OffsetX = 5; cell.OffsetY = 6; cell.FrameWidth = 50; cell.FrameHeight = 60;
  table.Cells = {cell};
  stImageSet sheet;
  sheet.Sources = {MakeSolidImage(64, 64, 0xFF00FF00)};
  // Cells draw from Sources, not Handles, so the -1 handle does not stop the draw.
  sheet.Handles = {-1};
  sheet.CellTable = &table;
  sheet.BlendKind = 7;
  struct Case {
    const char* name; float scale; int angle, flip; bool centered; float clip[4];
    Quad expected; int srcX, srcW; bool drawn;
  };
  // The position is (200, 100). Centred puts the 50x60 frame at (175, 70), plus the offset (5, 6)
  // gives (180, 76). Flip 1 mirrors the rectangle's 5 to 35 span inside the frame to 15 to 45.
  // Clip left 0.2 is 10 pixels, 5 past the rectangle's edge, so 5 source columns go. A clip of 0.9
  // leaves no width, so nothing is drawn.
  const Case kCases[] = {
      {"frame's top-left at the position", 1, 0, 0, false, {0, 0, 1, 1}, Box(205, 106, 235, 146), 10, 30, true},
      {"centred on the position", 1, 0, 0, true, {0, 0, 1, 1}, Box(180, 76, 210, 116), 10, 30, true},
      {"scale 2", 2, 0, 0, false, {0, 0, 1, 1}, Box(210, 112, 270, 192), 10, 30, true},
      {"flip 1 mirrors the trim", 1, 0, 1, false, {0, 0, 1, 1}, Box(245, 106, 215, 146), 10, 30, true},
      {"clip right half", 1, 0, 0, false, {0, 0, 0.5f, 1}, Box(205, 106, 230, 146), 10, 25, true},
      {"clip left 0.2 cuts into the trimmed rectangle", 1, 0, 0, false, {0.2f, 0, 1, 1},
       Box(200, 106, 225, 146), 15, 25, true},
      {"clipped away", 1, 0, 0, false, {0.9f, 0, 1, 1}, {}, 0, 0, false},
      {"quarter turn, centred", 1, 16384, 0, true, {0, 0, 1, 1},
       Quad{{224, 224, 184, 184}, {80, 110, 110, 80}}, 10, 30, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DrawCellOfSetEx(&sheet, 0, 200, 100, 0x8000, c.angle, c.flip, 0.5f, 0.5f, c.scale, c.scale, 0xFFFFFFFF, 0,
                    c.centered, c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
    const std::vector<DrawCall> calls = Run();
    ASSERT_EQ(calls.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    ExpectCorners(calls[0], c.expected);
    EXPECT_EQ(calls[0].source, sheet.Sources[0]);
    EXPECT_EQ(calls[0].srcX, c.srcX);
    EXPECT_EQ(calls[0].srcW, c.srcW);
    EXPECT_EQ(calls[0].blendMode, 13);
  }
}

// A 30x40 rectangle at (10, 20) of its sheet, 5 and 6 pixels into a 50x60 frame. A piece with w or h of 0 or
// less draws nothing.
TEST(CellClip, SheetCell) {
  stSpriteCell cell;
  cell.X = 10; cell.Y = 20; cell.Width = 30; cell.Height = 40;
  cell.OffsetX = 5; cell.OffsetY = 6; cell.FrameWidth = 50; cell.FrameHeight = 60;
  struct Case { const char* name; float clip[4]; std::array<int, 6> piece; };
  // Widths are fractions of 50, heights of 60. Top 0.5 is 30 rows, 24 past the rectangle's top at
  // 6, so y becomes 44 and h 16. With left -0.5 and right 0.8, the offset is 5 + 25 = 30. Left 0.9
  // is 45, 40 columns past x 10, so x 50 and w -10.
  const Case kCases[] = {
      {"no clip", {0, 0, 1, 1}, {10, 20, 30, 40, 5, 6}},
      {"left edge inside the margin only moves the offset", {0.0625f, 0, 1, 1}, {10, 20, 30, 40, 2, 6}},
      {"left edge on the rectangle's edge", {0.1f, 0, 1, 1}, {10, 20, 30, 40, 0, 6}},
      {"left edge inside the rectangle cuts columns", {0.2f, 0, 1, 1}, {15, 20, 25, 40, 0, 6}},
      {"top edge inside the rectangle cuts rows", {0, 0.5f, 1, 1}, {10, 44, 30, 16, 5, 0}},
      // The right and bottom edges cap the size by their own value, not by their distance from the rectangle.
      {"right half", {0, 0, 0.5f, 1}, {10, 20, 25, 40, 5, 6}},
      {"bottom quarter kept", {0, 0, 1, 0.25f}, {10, 20, 30, 15, 5, 6}},
      {"right edge at 0", {0, 0, 0, 1}, {10, 20, 0, 40, 5, 6}},
      {"right edge past the frame", {0.2f, 0, 1.5f, 1}, {15, 20, 25, 40, 0, 6}},
      {"left edge past the rectangle", {0.9f, 0, 1, 1}, {50, 20, -10, 40, 0, 6}},
      {"a negative left edge alone is no clip", {-0.5f, 0, 1, 1}, {10, 20, 30, 40, 5, 6}},
      {"a negative left edge with a clip moves the offset out", {-0.5f, 0, 0.8f, 1}, {10, 20, 30, 40, 30, 6}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PieceOf(ClipSheetCell(cell, ClippedBody(c.clip[0], c.clip[1], c.clip[2], c.clip[3]))), c.piece);
  }
}

// A whole 64x32 image drawn as a cell: the piece sits in the frame where it was cut from.
TEST(CellClip, UncutCell) {
  struct Case { const char* name; float clip[4]; std::array<int, 6> piece; };
  // Left 0.25 of 64 and top 0.5 of 32 are both 16, so the piece starts at (16, 16) and sits there
  // in the frame. Left 0.75 and right 0.5 give x 48 and w 32 - 48 = -16.
  const Case kCases[] = {
      {"no clip", {0, 0, 1, 1}, {0, 0, 64, 32, 0, 0}},
      {"right half", {0, 0, 0.5f, 1}, {0, 0, 32, 32, 0, 0}},
      {"left quarter and top half off", {0.25f, 0.5f, 1, 1}, {16, 16, 48, 16, 16, 16}},
      {"edges beyond the image are kept to it", {-1, 0, 2, 1}, {0, 0, 64, 32, 0, 0}},
      {"right edge past the image", {0.5f, 0, 2, 1}, {32, 0, 32, 32, 32, 0}},
      {"right edge left of the left one", {0.75f, 0, 0.5f, 1}, {48, 0, -16, 32, 48, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PieceOf(ClipUncutCell(64, 32, ClippedBody(c.clip[0], c.clip[1], c.clip[2], c.clip[3]))), c.piece);
  }
}

TEST_F(DrawExecuteTest, CellOfAWholeImage) {
  // Only two calls come back below, so slot -5 produces no draw.
  DrawCell(-5, 0, 0, 0, 0x8000, 0, 1, 1, 0xFFFFFFFF, 0, false, 0, 0, 1, 1);  // no such slot
  DrawCellOfSetEx(&whole_, 0, 10, 10, 0x8000, 0, 0, 0.5f, 0.5f, 1, 1, 0xFFFFFFFF, 0, false, 0, 0, 1, 1);
  // Scale 2 makes the frame 128x64; centring on (10, 10) puts it at (-54, -22). Clipping the right
  // half keeps 32 source columns, which cover 64 on screen and end at 10.
  DrawCellOfSetEx(&whole_, 0, 10, 10, 0x8000, 0, 0, 0.5f, 0.5f, 2, 2, 0xFFFFFFFF, 0, true, 0, 0, 0.5f, 1);
  const std::vector<DrawCall> calls = Run();
  ASSERT_EQ(calls.size(), 2u);
  ExpectCorners(calls[0], Box(10, 10, 74, 42));
  ExpectCorners(calls[1], Box(-54, -22, 10, 42));
  EXPECT_EQ(calls[1].srcW, 32);
}

// The tint's alpha becomes the blend parameter and its RGB the colour; depth is the priority
// divided by 65535, so 0xFFFF gives 1.0. Blend kind 2 sets mode 2 and kind 6 sets mode 12; the
// filter comes from the set.
TEST_F(DrawExecuteTest, DrawState) {
  stImageSet additive = whole_;
  additive.BlendKind = 2;
  additive.Filter = 1;
  stImageSet unknownKind = whole_;
  unknownKind.BlendKind = 12;
  stImageSet bright = whole_;
  bright.BlendKind = 6;
  DrawImageOfSet(&additive, {0, 0, 64, 32}, {0, 0, 64, 32}, 0xFFFF, 0x80102030, 0);
  DrawImageOfSet(&unknownKind, {0, 0, 64, 32}, {0, 0, 64, 32}, 0x8000, 0x40FFFFFF, 0);
  DrawImageOfSet(&bright, {0, 0, 64, 32}, {0, 0, 64, 32}, 0, 0xFF404040, 0);
  const std::vector<DrawCall> calls = Run();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].blendMode, 2);
  EXPECT_EQ(calls[0].blendParam, 0x80);
  EXPECT_EQ(calls[0].filter, 1);
  EXPECT_EQ(calls[0].red, 0x10);
  EXPECT_EQ(calls[0].green, 0x20);
  EXPECT_EQ(calls[0].blue, 0x30);
  EXPECT_FLOAT_EQ(calls[0].depth, 1.0f);
  // Blend kind 12 sets no mode: the previous one stays, parameter included.
  EXPECT_EQ(calls[1].blendMode, 2);
  EXPECT_EQ(calls[1].blendParam, 0x80);
  EXPECT_EQ(calls[1].filter, 0);
  EXPECT_FLOAT_EQ(calls[1].depth, float(0x8000 / 65535.0));
  EXPECT_EQ(calls[2].blendMode, 12);
  EXPECT_EQ(calls[2].red, 0x40);
}

// A failed load leaves handle -1: the sprite is queued and draws nothing.
TEST_F(DrawExecuteTest, FailedImageDrawsNothing) {
  // No image exists behind the -1 handle, so the queued entry reaches the kit as no call.
  stImageSet failed;
  failed.Handles = {-1};
  DrawImageOfSet(&failed, {0, 0, 8, 8}, {0, 0, 8, 8}, 0x8000, 0xFFFFFFFF, 0);
  EXPECT_EQ(g_DrawQueue.size(), 1u);
  EXPECT_TRUE(Run().empty());
}

TEST_F(DrawExecuteTest, Pixels) {
  struct Case { int width, height; int insideRed[2], insideGreen[2], outside[2]; };
  // At 960x540 the red sprite covers 50 to 82 and green 66 to 98, so (55, 55) is red only, (75,
  // 75) is where green covers red, and (49, 49) is just outside. The 1000 case adds 20 to x.
  const Case kCases[] = {
      {1920, 1080, {110, 110}, {150, 150}, {99, 99}},
      {960, 540, {55, 55}, {75, 75}, {49, 49}},
      {1000, 540, {75, 55}, {95, 75}, {69, 55}},  // 20-pixel bars left and right
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.width);
    StartKit(c.width, c.height);
    stImageSet red, green;
    red.Handles = {MakeSolidImage(64, 64, 0xFFFF0000)};
    red.BlendKind = 1;
    green.Handles = {MakeSolidImage(64, 64, 0xFF00FF00)};
    green.BlendKind = 1;
    DxSetClearColor(0, 0, 0, 0);
    ASSERT_EQ(DxClearDrawTarget(nullptr), 0);
    // Green has the lower priority, so it is drawn later and covers red where they overlap.
    DrawImageOfSet(&green, {0, 0, 64, 64}, {132, 132, 64, 64}, 100, 0xFFFFFFFF, 0);
    DrawImageOfSet(&red, {0, 0, 64, 64}, {100, 100, 64, 64}, 200, 0xFFFFFFFF, 0);
    Run();
    EXPECT_EQ(kit::testing::BackBufferPixel(c.insideRed[0], c.insideRed[1]) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(kit::testing::BackBufferPixel(c.insideGreen[0], c.insideGreen[1]) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(kit::testing::BackBufferPixel(c.outside[0], c.outside[1]) & 0xFFFFFF, 0u);
  }
}
