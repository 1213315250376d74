// Headless frames recorded and rasterised only when pixels are read: each case draws the same frames once
// drawn eagerly and once recorded, and the presented frame, the back buffer and the exit screenshot must be
// the same to the byte. The cases are the hard ones for a recording: render targets drawn, sampled, redrawn
// and deleted across frames, images deleted while a recorded frame still draws them, frames that never
// clear, reads in the middle of a frame, a size change, more sprites in a batch than the pending runs hold.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/testing/headless.h"
#include "support/temp_folder.h"
#include "tests/kit/kit_fixture.h"

namespace {

using kittest::DrawRect;
using kittest::MakeSolidImage;

constexpr int kSize = 64;

void ClearTo(int r, int g, int b) {
  DxSetClearColor(r, g, b, 0);
  DxClearDrawTarget(nullptr);
}

// A quad turned by `degrees` about (cx, cy), half size h: the software renderer takes it in pieces when it
// reaches past the target.
void DrawTurned(int image, float cx, float cy, float h, float degrees) {
  const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
  const float local[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  float xs[4], ys[4];
  for (int i = 0; i < 4; ++i) {
    xs[i] = cx + local[i][0] * c - local[i][1] * s;
    ys[i] = cy + local[i][0] * s + local[i][1] * c;
  }
  DxDrawImageQuad(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], xs[3], ys[3], image, 1);
}

// Frame 1 draws a target and shows something else; frame 2 clears the back buffer and only then samples
// the target: the target's drawing must not go with frame 1's dead back-buffer drawing.
void TargetSampledAfterTheBackBufferWasCleared() {
  const int target = DxCreateRenderTarget(16, 16, 1);
  const int red = MakeSolidImage(2, 2, {255, 0, 0, 255}), blue = MakeSolidImage(2, 2, {0, 0, 255, 255});
  ClearTo(0, 0, 64);
  DxSetDrawTarget(target);
  DxSetClearColor(0, 255, 0, 255);
  DxClearDrawTarget(nullptr);
  DxSetBlendMode(kDxBlendNone, 255);
  DrawRect(red, 0, 0, 8, 16);
  DxSetDrawTarget(kDxBackBuffer);
  DrawRect(blue, 40, 40, 8, 8);
  DxFlipScreen();
  ClearTo(32, 0, 0);
  DxSetBlendMode(kDxBlendAlpha, 255);
  DrawRect(target, 8, 8, 32, 32);
  DxFlipScreen();
}

// A frame samples a target; the next one, drawing on without a clear, redraws the target and samples it
// again: the first sampling must see the target as it was.
void TargetRedrawnAfterAFrameSampledIt() {
  const int target = DxCreateRenderTarget(8, 8, 0);
  ClearTo(0, 0, 0);
  DxSetDrawTarget(target);
  DxSetClearColor(0, 255, 0, 0);
  DxClearDrawTarget(nullptr);
  DxSetDrawTarget(kDxBackBuffer);
  DxSetBlendMode(kDxBlendNone, 255);
  DrawRect(target, 0, 0, 16, 16);
  DxFlipScreen();
  DxSetDrawTarget(target);
  DxSetClearColor(0, 0, 255, 0);
  DxClearDrawTarget(nullptr);
  DxSetDrawTarget(kDxBackBuffer);
  DrawRect(target, 32, 32, 16, 16);
  DxFlipScreen();
}

// The target is redrawn before the back buffer's clear in the same frame.
void TargetRedrawnBeforeTheNextClear() {
  const int target = DxCreateRenderTarget(8, 8, 0);
  DxSetBlendMode(kDxBlendNone, 255);
  for (int frame = 0; frame < 3; ++frame) {
    DxSetDrawTarget(target);
    DxSetClearColor(80 * frame, 255 - 80 * frame, 40, 0);
    DxClearDrawTarget(nullptr);
    DxSetDrawTarget(kDxBackBuffer);
    ClearTo(10, 10, 10);
    DrawRect(target, float(8 * frame), 4, 16, 16);
    DxFlipScreen();
  }
}

// Images and a target deleted while the frame last presented, or the one being drawn, still draws them.
void DeletedWhileARecordedFrameDrawsThem() {
  const int red = MakeSolidImage(2, 2, {255, 0, 0, 255}), green = MakeSolidImage(2, 2, {0, 255, 0, 255});
  const int target = DxCreateRenderTarget(8, 8, 0);
  DxSetDrawTarget(target);
  DxSetClearColor(255, 255, 0, 0);
  DxClearDrawTarget(nullptr);
  DxSetDrawTarget(kDxBackBuffer);
  ClearTo(0, 0, 0);
  DxSetBlendMode(kDxBlendNone, 255);
  DrawRect(red, 4, 4, 16, 16);
  DrawRect(target, 24, 4, 16, 16);
  DxDeleteHandle(target, 0);
  DxFlipScreen();
  DxDeleteHandle(red, 0);
  DrawRect(green, 40, 40, 8, 8);
  DxDeleteHandle(green, 0);
}

// A render target deleted while it is the draw target: what follows goes to the back buffer.
void TargetDeletedWhileDrawnInto() {
  const int blue = MakeSolidImage(2, 2, {0, 0, 255, 255});
  const int target = DxCreateRenderTarget(8, 8, 0);
  ClearTo(0, 0, 0);
  DxSetDrawTarget(target);
  DxSetBlendMode(kDxBlendNone, 255);
  DrawRect(blue, 0, 0, 8, 8);
  DxDeleteHandle(target, 0);
  DrawRect(blue, 20, 20, 8, 8);
  DxDrawBox(40, 40, 50, 50, 0xFFFF0000u, 1);
  DxFlipScreen();
}

// Frames that never clear: each adds to the back buffer, more frames than are ever kept recorded.
void FramesThatNeverClear() {
  const int white = MakeSolidImage(2, 2, {255, 255, 255, 255});
  ClearTo(0, 0, 0);
  DxSetBlendMode(kDxBlendAdd, 40);
  for (int frame = 0; frame < 12; ++frame) {
    DrawRect(white, float(frame * 3), float(frame * 2), 24, 24);
    DxDrawBox(60 - frame * 4, 10, 64 - frame * 4, 60, 0xFF204080u, 1);
    DxFlipScreen();
  }
}

// Pieces of turned quads past a target's edge and the back buffer's, a gauge, outlines, several blend modes.
void PiecesGaugesAndBoxes() {
  std::vector<kittest::Rgba> pixels;
  for (int i = 0; i < 16 * 16; ++i)
    pixels.push_back({uint8_t(i * 7), uint8_t(255 - i), uint8_t((i % 16) * 16), uint8_t(128 + i / 2)});
  const int image = kittest::MakeImage(16, 16, pixels);
  const int target = DxCreateRenderTarget(32, 32, 1);
  DxSetDrawTarget(target);
  DxSetClearColor(0, 0, 0, 0);
  DxClearDrawTarget(nullptr);
  DxSetBlendMode(kDxBlendAlpha, 255);
  DxSetDrawFilter(1);
  DrawTurned(image, 28, 6, 20, 33);
  DrawTurned(image, 26, 16, 10, 33);  // past the target's right edge only
  DxDrawImageCircleGauge(16, 16, 70, image, 10, 1.5);
  DxSetDrawTarget(kDxBackBuffer);
  ClearTo(20, 40, 60);
  DrawTurned(target, 50, 50, 30, -20);
  DxSetBlendMode(kDxBlendAdd, 200);
  DrawTurned(image, 10, 40, 16, 75);
  DxSetDrawFilter(0);
  DxSetBlendMode(kDxBlendMul, 255);
  DxDrawBox(5, 5, 30, 20, 0xFF80C0FFu, 1);
  DxSetBlendMode(kDxBlendAlpha, 160);
  DxDrawBox(2, 30, 60, 62, 0xFFFFFF00u, 0);
  DxFlipScreen();
}

// Pixels read in the middle of frames, then more drawn on top.
void ReadsInTheMiddleOfFrames() {
  const int red = MakeSolidImage(2, 2, {255, 0, 0, 255});
  ClearTo(0, 0, 80);
  DxSetBlendMode(kDxBlendAlpha, 128);
  DrawRect(red, 0, 0, 32, 32);
  kit::testing::BackBufferPixel(1, 1);
  DrawRect(red, 16, 16, 32, 32);
  DxFlipScreen();
  DrawRect(red, 32, 32, 32, 32);
  kit::testing::BackBufferPixel(1, 1);
  DxFlipScreen();
  DrawRect(red, 8, 40, 8, 8);
  kit::testing::PresentedPixel(1, 1);
  DrawRect(red, 40, 8, 8, 8);
}

// Drawing recorded at one size and the screen resized before it was read.
void SizeChangedWithFramesRecorded() {
  const int red = MakeSolidImage(2, 2, {255, 0, 0, 255});
  ClearTo(0, 60, 0);
  DxSetBlendMode(kDxBlendNone, 255);
  DrawRect(red, 40, 40, 20, 20);
  DxFlipScreen();
  DrawRect(red, 0, 0, 8, 8);
  DxSetScreenMode(80, 48, 32, 60);
  DxProcessMessages();
  DrawRect(red, 60, 20, 8, 8);
  DxFlipScreen();
}

// Sprites in one batch that outnumber the quads the pending runs hold, every one a run of its own: two layers
// of pixels, the second drawn over the first in the other colour, the runs sent part-way through it.
void MoreSpritesThanTheRunsHold() {
  const int red = MakeSolidImage(2, 2, {255, 0, 0, 255});
  const int blue = MakeSolidImage(2, 2, {0, 0, 255, 255});
  ClearTo(0, 0, 0);
  const std::vector<kit::SpriteRecord> sprites = kittest::TwoSwappedLayers(red, blue);
  kit::DrawSprites(sprites.data(), static_cast<int>(sprites.size()));
  DxFlipScreen();
}

struct Case {
  const char* name;
  void (*draw)();
};

const Case kCases[] = {
    {"a target sampled after the back buffer was cleared", TargetSampledAfterTheBackBufferWasCleared},
    {"a target redrawn after a frame sampled it", TargetRedrawnAfterAFrameSampledIt},
    {"a target redrawn before the next clear", TargetRedrawnBeforeTheNextClear},
    {"images deleted while a recorded frame draws them", DeletedWhileARecordedFrameDrawsThem},
    {"a target deleted while drawn into", TargetDeletedWhileDrawnInto},
    {"frames that never clear", FramesThatNeverClear},
    {"pieces, gauges and boxes", PiecesGaugesAndBoxes},
    {"reads in the middle of frames", ReadsInTheMiddleOfFrames},
    {"a size change with frames recorded", SizeChangedWithFramesRecorded},
    {"more sprites than the runs hold", MoreSpritesThanTheRunsHold},
};

struct Result {
  std::vector<uint32_t> presented;  // row by row, as PresentedPixel reads it
  std::vector<uint32_t> backBuffer;
  std::string screenshot;           // the PNG written at DxShutdown
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts the pixels that differ, so a failure says how much rather than printing two frames.
int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

class FrameRecording : public ::testing::Test {
 protected:
  void SetUp() override { DxShutdown(); }
  void TearDown() override {
    DxShutdown();
    unsetenv("QUILLMOOR_SCREENSHOT");
    kit::testing::DrawEagerly(false);
  }

  static void Start(bool eager) {
    DxShutdown();
    kit::testing::EnableHeadless();
    kit::testing::DrawEagerly(eager);
    ASSERT_EQ(DxSetScreenMode(kSize, kSize, 32, 60), 0);
    ASSERT_EQ(DxInit(), 0);
  }

  // Draws the case in a session of its own and reads everything back, the exit screenshot last.
  Result Run(const Case& c, bool eager) {
    const std::string shot = folder_.File(eager ? "eager.png" : "recorded.png");
    setenv("QUILLMOOR_SCREENSHOT", shot.c_str(), 1);
    Start(eager);
    c.draw();
    Result result;
    int width = 0, height = 0;
    kit::testing::ScreenSize(&width, &height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) result.presented.push_back(kit::testing::PresentedPixel(x, y));
    result.backBuffer = kit::testing::ReadBackBuffer(&width, &height);
    DxShutdown();
    result.screenshot = ReadFile(shot);
    return result;
  }

  testsupport::TempFolder folder_;
};

TEST_F(FrameRecording, PixelsAreThoseOfEagerDrawing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Result eager = Run(c, true);
    const Result recorded = Run(c, false);
    EXPECT_EQ(Differences(recorded.presented, eager.presented), 0) << "presented frame";
    EXPECT_EQ(Differences(recorded.backBuffer, eager.backBuffer), 0) << "back buffer";
    EXPECT_FALSE(eager.screenshot.empty());
    EXPECT_TRUE(recorded.screenshot == eager.screenshot) << "exit screenshot";
  }
}

// The cases draw what they mean to: a target's drawing outlives the frame that made it, and a deleted image
// still shows in the frame that drew it.
TEST_F(FrameRecording, TargetsAndDeletedImagesShowInTheFramesThatDrewThem) {
  Start(false);
  TargetSampledAfterTheBackBufferWasCleared();
  EXPECT_EQ(kit::testing::PresentedPixel(12, 12), 0xFFFF0000u) << "the target's red half";
  EXPECT_EQ(kit::testing::PresentedPixel(30, 12), 0xFF00FF00u) << "the target's clear";
  EXPECT_EQ(kit::testing::PresentedPixel(44, 44), 0xFF200000u) << "frame 1's blue is gone";
  Start(false);
  TargetRedrawnAfterAFrameSampledIt();
  EXPECT_EQ(kit::testing::PresentedPixel(8, 8), 0xFF00FF00u) << "sampled before the redraw";
  EXPECT_EQ(kit::testing::PresentedPixel(40, 40), 0xFF0000FFu) << "sampled after it";
  Start(false);
  DeletedWhileARecordedFrameDrawsThem();
  EXPECT_EQ(kit::testing::PresentedPixel(8, 8), 0xFFFF0000u);
  EXPECT_EQ(kit::testing::PresentedPixel(30, 8), 0xFFFFFF00u);
  EXPECT_EQ(kit::testing::BackBufferPixel(44, 44), 0xFF00FF00u);
}

// Nothing is rasterised until pixels are read, a frame that clears lets go of the frames before it, and a
// run that never clears, or never presents, keeps a bounded amount.
TEST_F(FrameRecording, KeepsFramesUnreadAndBounded) {
  Start(false);
  const int red = MakeSolidImage(2, 2, {255, 0, 0, 255});
  DxSetBlendMode(kDxBlendAlpha, 255);
  for (int frame = 0; frame < 100; ++frame) {
    ClearTo(0, 0, 0);
    DrawRect(red, float(frame % 50), 0, 8, 8);
    DxFlipScreen();
  }
  EXPECT_EQ(kit::testing::RecordedOperations(), 2) << "the frame last presented: its clear and its quad";
  EXPECT_EQ(kit::testing::BackBufferPixel(49 + 4, 4), 0xFFFF0000u);
  EXPECT_EQ(kit::testing::RecordedOperations(), 0) << "run by the read";

  int most = 0;
  for (int frame = 0; frame < 100; ++frame) {
    DrawRect(red, float(frame % 50), 20, 8, 8);
    DxFlipScreen();
    if (frame == 2) {
      EXPECT_EQ(kit::testing::RecordedOperations(), 3) << "three frames that draw on each other";
    }
    most = std::max(most, kit::testing::RecordedOperations());
  }
  EXPECT_LE(most, 10) << "frames that never clear are run a few at a time";

  for (int box = 0; box < 200000; ++box) DxDrawBox(box % 60, 40, box % 60 + 4, 44, 0xFF00FF00u, 1);
  EXPECT_LE(kit::testing::RecordedOperations(), 100000) << "a frame never presented is run when it grows";
  EXPECT_EQ(kit::testing::PresentedPixel(53, 24), 0xFFFF0000u) << "the frame last presented was kept";
  EXPECT_EQ(kit::testing::BackBufferPixel(2, 42), 0xFF00FF00u);
}

}  // namespace
