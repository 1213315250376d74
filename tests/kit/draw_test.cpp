// Drawing through the headless kit, checked on the back buffer's pixels.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "kit/testing/direct_draw.h"
#include "kit/testing/handles.h"
#include "tests/kit/kit_fixture.h"

namespace {

class KitDraw : public kittest::KitSession {};
using kittest::ColorNear;
using kittest::DrawRect;
using kittest::KitSession;
using kittest::MakeImage;
using kittest::MakeSolidImage;
using kittest::Rgba;
using kittest::SquareSprite;

struct BlendCase {
  const char* name;
  int mode, param;
  int red, green, blue;  // brightness
  Rgba source;
  Rgba background;       // the clear colour (alpha unused)
  uint32_t expected;
  int tolerance;
};

const BlendCase kBlendCases[] = {
    {"opaque copy ignores alpha", 0, 255, 255, 255, 255, {200, 100, 50, 10}, {10, 20, 30, 0}, 0xFFC86432, 0},
    {"alpha from the image", 1, 255, 255, 255, 255, {255, 0, 0, 128}, {0, 0, 255, 0}, 0xFF800080, 2},
    {"alpha from the parameter", 1, 128, 255, 255, 255, {255, 0, 0, 255}, {0, 0, 255, 0}, 0xFF800080, 2},
    {"transparent pixel", 1, 255, 255, 255, 255, {255, 255, 255, 0}, {10, 20, 30, 0}, 0xFF0A141E, 0},
    {"additive", 2, 255, 255, 255, 255, {100, 100, 100, 255}, {50, 60, 70, 0}, 0xFF96A0AA, 1},
    {"additive saturates", 2, 255, 255, 255, 255, {200, 200, 200, 255}, {100, 100, 100, 0}, 0xFFFFFFFF, 0},
    {"additive scaled by the parameter", 2, 128, 255, 255, 255, {200, 200, 200, 255}, {0, 0, 0, 0}, 0xFF646464, 2},
    {"brightness multiplies the colour", 1, 255, 128, 255, 0, {255, 255, 255, 255}, {0, 0, 0, 0}, 0xFF80FF00, 1},
    {"multiply", 4, 255, 255, 255, 255, {128, 255, 0, 255}, {200, 200, 200, 0}, 0xFF64C800, 1},
    {"half additive", 15, 255, 255, 255, 255, {200, 200, 200, 255}, {0, 0, 0, 0}, 0xFF646464, 2},
    // Brightness 64 is x1 in the x4 modes: the source comes through unchanged, exactly.
    {"alpha x4 at brightness 64", 12, 255, 64, 64, 64, {200, 100, 50, 255}, {0, 0, 0, 0}, 0xFFC86432, 0},
    {"additive x4 at brightness 64", 13, 255, 64, 64, 64, {100, 50, 25, 255}, {10, 10, 10, 0}, 0xFF6E3C23, 0},
    {"additive x4 at brightness 32 halves", 13, 255, 32, 32, 32, {200, 100, 50, 255}, {0, 0, 0, 0}, 0xFF643219, 1},
    {"alpha x4 saturates each channel", 12, 255, 128, 64, 32, {100, 100, 100, 255}, {0, 0, 0, 0}, 0xFF646432, 1},
};

TEST_F(KitDraw, BlendModesOnPixels) {
  for (const BlendCase& c : kBlendCases) {
    SCOPED_TRACE(c.name);
    int image = MakeSolidImage(4, 4, c.source);
    ASSERT_GT(image, 0);
    ClearTo(c.background.r, c.background.g, c.background.b);
    ASSERT_EQ(DxSetBlendMode(c.mode, c.param), 0);
    DxSetDrawBrightness(c.red, c.green, c.blue);
    ASSERT_EQ(DrawRect(image, 8, 8, 16, 16), 0);
    EXPECT_TRUE(ColorNear(kit::testing::BackBufferPixel(16, 16), c.expected, c.tolerance));
    EXPECT_TRUE(ColorNear(kit::testing::BackBufferPixel(4, 4),
                          0xFF000000u | c.background.r << 16 | c.background.g << 8 | c.background.b, 0))
        << "outside the quad";
    // The same state and quad as one sprite record.
    ClearTo(c.background.r, c.background.g, c.background.b);
    const uint32_t color = static_cast<uint32_t>(c.param) << 24 | c.red << 16 | c.green << 8 | c.blue;
    ASSERT_EQ(kit::DrawSprite(SquareSprite(image, 8, 8, 16, 0, 4, 4, c.mode, color)), 0);
    EXPECT_TRUE(ColorNear(kit::testing::BackBufferPixel(16, 16), c.expected, c.tolerance)) << "as a sprite record";
    DxDeleteHandle(image, 0);
  }
}

TEST_F(KitDraw, UnknownBlendModeKeepsThePreviousOne) {
  ASSERT_EQ(DxSetBlendMode(kDxBlendAdd, 200), 0);
  EXPECT_EQ(DxSetBlendMode(5, 255), -1);
  kit::testing::StartDrawLog();
  int image = MakeSolidImage(1, 1, {1, 2, 3, 255});
  DrawRect(image, 0, 0, 1, 1);
  ASSERT_EQ(kit::testing::DrawLog().size(), 1u);
  EXPECT_EQ(kit::testing::DrawLog()[0].blendMode, kDxBlendAdd);
  EXPECT_EQ(kit::testing::DrawLog()[0].blendParam, 200);
}

TEST_F(KitDraw, RotatedQuadCoversADiamond) {
  int image = MakeSolidImage(4, 4, {255, 0, 0, 255});
  ClearTo(0, 0, 0);
  DxSetBlendMode(kDxBlendNone, 255);
  // A 20x20 square turned 45 degrees about (32, 32): its corners lie 14.1 px out along the axes.
  const float r = 10.0f * std::sqrt(2.0f);
  ASSERT_EQ(DxDrawImageQuad(32, 32 - r, 32 + r, 32, 32, 32 + r, 32 - r, 32, image, 1), 0);
  struct Probe { int x, y; uint32_t expected; } probes[] = {
      {32, 32, 0xFFFF0000}, {32, 20, 0xFFFF0000}, {44, 32, 0xFFFF0000},
      {23, 23, 0xFF000000}, {41, 41, 0xFF000000}, {32, 48, 0xFF000000},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
    EXPECT_EQ(kit::testing::BackBufferPixel(p.x, p.y), p.expected);
  }
}

// A large turned quad on the software renderer: its triangles overflowed SDL's texel arithmetic and read
// outside the texture (stray pixels, now and then a crash) until the kit sent such quads in pieces. A
// transparent square with an opaque bar, turned through a range of angles, must draw the bar and nothing
// else. Drawn at the game's screen size.
TEST(KitDrawFullScreen, LargeTurnedQuadsDrawOnlyTheirTexture) {
  DxShutdown();
  kit::testing::EnableHeadless();
  ASSERT_EQ(DxSetScreenMode(1920, 1080, 32, 60), 0);
  ASSERT_EQ(DxInit(), 0);
  constexpr int kSize = 1395;
  std::vector<Rgba> pixels(size_t(kSize) * kSize, Rgba{0, 0, 0, 0});
  for (int y = 597; y < 797; ++y)
    for (int x = 0; x < kSize; ++x) pixels[size_t(y) * kSize + x] = Rgba{255, 0, 0, 255};
  int image = MakeImage(kSize, kSize, pixels);
  DxSetBlendMode(kDxBlendAlpha, 255);
  DxSetDrawFilter(1);
  for (int step = 1; step <= 40; ++step) {
    SCOPED_TRACE(step);
    // Turned about (1547.5, 397.5) as the portrait's gear is: past the top, right and bottom of the screen.
    const float angle = float(step) * 300.0f / 65536.0f * 6.2831853f;
    const float c = std::cos(angle), s = std::sin(angle), h = kSize / 2.0f;
    const float local[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
      xs[i] = 1547.5f + local[i][0] * c - local[i][1] * s;
      ys[i] = 397.5f + local[i][0] * s + local[i][1] * c;
    }
    DxSetClearColor(0, 0, 0, 0);
    ASSERT_EQ(DxClearDrawTarget(nullptr), 0);
    ASSERT_EQ(DxDrawImageQuad(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], xs[3], ys[3], image, 1), 0);
    int width = 0, height = 0;
    const std::vector<uint32_t> drawn = kit::testing::ReadBackBuffer(&width, &height);
    // At these angles the bar never comes left of x 1200: the screen's left part stays clear.
    int stray = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 700; ++x) stray += drawn[size_t(y) * width + x] != 0xFF000000u;
    EXPECT_EQ(stray, 0);
    EXPECT_TRUE(kittest::ColorNear(kit::testing::BackBufferPixel(1547, 397), 0xFFFF0000u, 8));
  }
  DxSetDrawFilter(0);
  DxDeleteHandle(image, 0);
  DxShutdown();
}

TEST_F(KitDraw, SubImagesDrawTheirRectangle) {
  // Four pixels in a row; sub-images name one of them, directly or through another sub-image.
  int atlas = MakeImage(4, 1, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}});
  int direct = DxCreateSubImage(2, 0, 1, 1, atlas);
  int middle = DxCreateSubImage(1, 0, 3, 1, atlas);
  int nested = DxCreateSubImage(2, 0, 1, 1, middle);
  ASSERT_GT(direct, 0);
  ASSERT_GT(nested, 0);
  int w = 0, h = 0;
  ASSERT_EQ(DxGetImageSize(middle, &w, &h), 0);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 1);
  DxSetBlendMode(kDxBlendNone, 255);
  DrawRect(direct, 0, 0, 16, 16);
  DrawRect(nested, 16, 0, 16, 16);
  EXPECT_EQ(kit::testing::BackBufferPixel(8, 8), 0xFF0000FFu);
  EXPECT_EQ(kit::testing::BackBufferPixel(24, 8), 0xFFFFFF00u);

  struct Bad { const char* name; int x, y, w, h; } bad[] = {
      {"past the right edge", 3, 0, 2, 1}, {"negative origin", -1, 0, 1, 1},
      {"empty", 0, 0, 0, 1}, {"past the bottom", 0, 1, 1, 1},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(DxCreateSubImage(b.x, b.y, b.w, b.h, atlas), -1);
  }
  EXPECT_EQ(DxCreateSubImage(0, 0, 1, 1, 999999), -1);
}

// A rectangle of an image drawn straight from it: what a sub-image of it draws, logged under the image.
TEST_F(KitDraw, ImageRectQuadDrawsItsRectangle) {
  int atlas = MakeImage(4, 1, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}});
  int middle = DxCreateSubImage(1, 0, 3, 1, atlas);
  DxSetBlendMode(kDxBlendNone, 255);
  kit::testing::StartDrawLog();
  ASSERT_EQ(kit::DrawImageRectQuad(0, 0, 16, 0, 16, 16, 0, 16, atlas, 2, 0, 1, 1), 0);
  ASSERT_EQ(kit::DrawImageRectQuad(16, 0, 32, 0, 32, 16, 16, 16, middle, 2, 0, 1, 1), 0);
  EXPECT_EQ(kit::testing::BackBufferPixel(8, 8), 0xFF0000FFu);
  EXPECT_EQ(kit::testing::BackBufferPixel(24, 8), 0xFFFFFF00u) << "the rectangle is within the sub-image";
  ASSERT_EQ(kit::testing::DrawLog().size(), 2u);
  const kit::testing::DrawCall& call = kit::testing::DrawLog()[1];
  EXPECT_EQ(call.handle, middle);
  EXPECT_EQ(call.source, atlas);
  EXPECT_EQ(call.srcX, 3);
  EXPECT_EQ(call.srcW, 1);

  struct Bad { const char* name; int image, x, y, w, h; } bad[] = {
      {"past the sub-image's right edge", middle, 2, 0, 2, 1}, {"negative origin", atlas, -1, 0, 1, 1},
      {"empty", atlas, 0, 0, 0, 1}, {"past the bottom", atlas, 0, 1, 1, 1}, {"unknown image", 999999, 0, 0, 1, 1},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(kit::DrawImageRectQuad(0, 0, 1, 0, 1, 1, 0, 1, b.image, b.x, b.y, b.w, b.h), -1);
  }
  EXPECT_EQ(kit::testing::DrawLog().size(), 2u) << "refused draws are not logged";

  // The gauge takes the same rectangles: a full turn of the blue pixel, scaled to 16x16.
  ASSERT_EQ(kit::DrawImageRectCircleGauge(40, 8, 100, middle, 1, 0, 1, 1, 0, 16), 0);
  EXPECT_EQ(kit::testing::BackBufferPixel(40, 8), 0xFF0000FFu);
  EXPECT_EQ(kit::DrawImageRectCircleGauge(40, 8, 100, middle, 3, 0, 1, 1, 0, 16), -1);
}

// Quads wait to be sent in runs; what reaches the pixels must still be in call order, whatever else is
// drawn between them and whatever is deleted before the run is sent.
TEST_F(KitDraw, QueuedQuadsKeepCallOrder) {
  int red = MakeSolidImage(2, 2, {255, 0, 0, 255});
  int blue = MakeSolidImage(2, 2, {0, 0, 255, 255});
  DxSetBlendMode(kDxBlendNone, 255);
  ClearTo(0, 0, 0);
  DrawRect(red, 0, 0, 32, 16);
  DrawRect(blue, 16, 0, 32, 16);
  DrawRect(red, 24, 0, 8, 8);
  DxDrawBox(0, 20, 16, 28, 0xFF00FF00u, 1);
  DrawRect(red, 8, 20, 4, 8);
  DxDeleteHandle(red, 0);  // its quads are queued still
  struct Probe { const char* name; int x, y; uint32_t expected; } probes[] = {
      {"first red", 4, 4, 0xFFFF0000u},     {"blue over red", 20, 4, 0xFF0000FFu},
      {"red over blue", 26, 4, 0xFFFF0000u}, {"blue below the last red", 26, 12, 0xFF0000FFu},
      {"box", 2, 24, 0xFF00FF00u},          {"red over the box", 10, 24, 0xFFFF0000u},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(kit::testing::BackBufferPixel(p.x, p.y), p.expected);
  }

  // Quads for a render target deleted before they were sent belong to it, not to the back buffer.
  int target = DxCreateRenderTarget(8, 8, 0);
  ASSERT_EQ(DxSetDrawTarget(target), 0);
  DrawRect(blue, 0, 40, 8, 8);
  DxDeleteHandle(target, 0);
  EXPECT_EQ(kit::testing::BackBufferPixel(4, 44), 0xFF000000u);
}

// Under the drawing cache an image deleted after its first draw is refused like any unknown handle, and the
// others keep drawing.
TEST_F(KitDraw, ImageCacheRefusesAnImageDeletedAfterItsFirstDraw) {
  int red = MakeSolidImage(2, 2, {255, 0, 0, 255});
  int blue = MakeSolidImage(2, 2, {0, 0, 255, 255});
  DxSetBlendMode(kDxBlendNone, 255);
  ClearTo(0, 0, 0);
  kit::StartImageCache();
  EXPECT_EQ(DrawRect(red, 0, 0, 8, 8), 0);
  EXPECT_EQ(DrawRect(blue, 8, 0, 8, 8), 0);
  DxDeleteHandle(red, 0);
  EXPECT_EQ(DrawRect(red, 0, 8, 8, 8), -1);
  EXPECT_EQ(DrawRect(blue, 8, 8, 8, 8), 0);
  kit::StopImageCache();
  EXPECT_EQ(kit::testing::BackBufferPixel(4, 4), 0xFFFF0000u);
  EXPECT_EQ(kit::testing::BackBufferPixel(4, 12), 0xFF000000u);
  EXPECT_EQ(kit::testing::BackBufferPixel(12, 12), 0xFF0000FFu);
}

// One batch of sprite records with every kind a batch must pass over: what it cannot draw is skipped, the
// rest lands in order. Two images whose handles share a slot of the batch's image lookup each draw their own.
TEST_F(KitDraw, SpriteBatchSkipsWhatItCannotDraw) {
  // Nine images, so two of them share a slot whatever the handles: each has its own green.
  std::vector<int> images;
  for (int i = 0; i < 9; ++i) images.push_back(MakeSolidImage(2, 2, {255, static_cast<uint8_t>(i * 20), 0, 255}));
  int first = 0, second = 0;
  for (int a = 0; a < 9 && !second; ++a)
    for (int b = a + 1; b < 9 && !second; ++b)
      if ((images[a] & 7) == (images[b] & 7)) first = a, second = b;
  ASSERT_NE(second, 0);
  const int blue = MakeSolidImage(2, 2, {0, 0, 255, 255});
  const int deleted = MakeSolidImage(2, 2, {0, 255, 0, 255});
  DxDeleteHandle(deleted, 0);
  ClearTo(0, 0, 0);
  // Sprite k is an 8-pixel square at cell (k % 6, k / 6) of a 10-pixel grid.
  auto sprite = [](int k, int image, int srcX = 0, int srcWidth = 2) {
    return SquareSprite(image, k % 6 * 10.0f, k / 6 * 10.0f, 8, srcX, srcWidth, 2, kDxBlendNone);
  };
  const kit::SpriteRecord sprites[] = {
      sprite(0, images[first]), sprite(1, 0),      sprite(2, 123456),         sprite(3, deleted),
      sprite(4, blue, 1, 2),    sprite(5, -1),     sprite(6, images[second]), sprite(7, -7),
      sprite(8, blue, 0, 0),    sprite(9, blue),   sprite(10, images[first]),
  };
  kit::StartImageCache();
  EXPECT_EQ(kit::DrawSprites(sprites, static_cast<int>(std::size(sprites))), 4);
  kit::StopImageCache();
  const uint32_t black = 0xFF000000u;
  auto red = [](int i) { return 0xFFFF0000u | static_cast<uint32_t>(i * 20) << 8; };
  const uint32_t expected[] = {red(first), black, black, black, black, black,
                               red(second), black, black, 0xFF0000FFu, red(first)};
  for (int k = 0; k < static_cast<int>(std::size(expected)); ++k)
    EXPECT_EQ(kit::testing::BackBufferPixel(k % 6 * 10 + 4, k / 6 * 10 + 4), expected[k]) << "sprite " << k;
  for (int image : images) DxDeleteHandle(image, 0);
  DxDeleteHandle(blue, 0);
}

// A sprite's source rectangle must lie within its own image, here a sub-image in the middle of a texture
// whose neighbours are another colour: inside it draws the sub-image, anything else (outside, empty,
// negative, or large enough to overflow) draws nothing.
TEST_F(KitDraw, SpriteSourceRectangleStaysInItsImage) {
  std::vector<Rgba> pixels(36, Rgba{0, 255, 0, 255});
  for (int y = 2; y < 4; ++y)
    for (int x = 2; x < 5; ++x) pixels[y * 6 + x] = Rgba{255, 0, 0, 255};
  const int atlas = MakeImage(6, 6, pixels);
  const int image = DxCreateSubImage(2, 2, 3, 2, atlas);  // 3 x 2, all red
  ASSERT_NE(image, -1);
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case { int x, y, w, h; bool drawn; } cases[] = {
      {0, 0, 3, 2, true},    {2, 1, 1, 1, true},     {1, 0, 3, 2, false},   {0, 1, 3, 2, false},
      {-1, 0, 1, 1, false},  {0, -1, 1, 1, false},   {0, 0, 0, 1, false},   {0, 0, 1, 0, false},
      {0, 0, -1, 1, false},  {0, 0, 1, -2, false},   {kMax, 0, 1, 1, false}, {1, 0, kMax, 1, false},
      {0, 1, 1, kMax, false}, {0, 0, kMin, 1, false}, {kMin, 0, 1, 1, false}, {0, kMin, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    ClearTo(0, 0, 0);
    kit::SpriteRecord s = SquareSprite(image, 0, 0, 8, c.x, c.w, c.h, kDxBlendNone);
    s.srcY = c.y;
    EXPECT_EQ(kit::DrawSprites(&s, 1), c.drawn ? 1 : 0);
    EXPECT_EQ(kit::testing::BackBufferPixel(4, 4), c.drawn ? 0xFFFF0000u : 0xFF000000u);
  }
}

// A batch of more sprites than the pending runs hold, nearly every one a run of its own: each is sent, in
// order, by the time the frame is read.
TEST_F(KitDraw, SpriteBatchLargerThanTheRunsKeepsItsOrder) {
  const int red = MakeSolidImage(2, 2, {255, 0, 0, 255});
  const int blue = MakeSolidImage(2, 2, {0, 0, 255, 255});
  ClearTo(0, 0, 0);
  kit::testing::TakeQuadBatchCount();
  const std::vector<kit::SpriteRecord> sprites = kittest::TwoSwappedLayers(red, blue);
  constexpr int kCells = kittest::kLayerCells, kAcross = kittest::kLayerAcross;
  EXPECT_EQ(kit::DrawSprites(sprites.data(), static_cast<int>(sprites.size())), 2 * kCells);
  int wrong = 0;
  for (int cell = 0; cell < kCells; ++cell) {
    const uint32_t expected = (cell + 1) % 2 ? 0xFF0000FFu : 0xFFFF0000u;
    wrong += kit::testing::BackBufferPixel(cell % kAcross, cell / kAcross) != expected;
  }
  EXPECT_EQ(wrong, 0);
  // The images alternate but for the two sprites either side of the layers' seam, which share one run.
  EXPECT_EQ(kit::testing::TakeQuadBatchCount(), 2 * kCells - 1);
}

TEST_F(KitDraw, RenderTargetIsDrawnThenUsedAsAnImage) {
  int target = DxCreateRenderTarget(16, 16, 1);
  int red = MakeSolidImage(2, 2, {255, 0, 0, 255});
  ASSERT_GT(target, 0);
  ClearTo(0, 0, 255);
  ASSERT_EQ(DxSetDrawTarget(target), 0);
  DxSetClearColor(0, 255, 0, 255);  // a target with alpha takes the clear alpha
  ASSERT_EQ(DxClearDrawTarget(nullptr), 0);
  DxSetBlendMode(kDxBlendNone, 255);
  DrawRect(red, 0, 0, 8, 16);
  EXPECT_EQ(kit::testing::BackBufferPixel(4, 4), 0xFF0000FFu) << "the back buffer is untouched";
  ASSERT_EQ(DxSetDrawTarget(kDxBackBuffer), 0);
  DxSetBlendMode(kDxBlendAlpha, 255);
  DrawRect(target, 32, 32, 16, 16);
  EXPECT_EQ(kit::testing::BackBufferPixel(36, 40), 0xFFFF0000u);
  EXPECT_EQ(kit::testing::BackBufferPixel(44, 40), 0xFF00FF00u);
  EXPECT_EQ(DxSetDrawTarget(red), -1) << "a plain image is no target";
}

TEST_F(KitDraw, AlphaRenderTargetClearsTransparent) {
  int target = DxCreateRenderTarget(8, 8, 1);
  ClearTo(0, 0, 255);
  DxSetBlendMode(kDxBlendAlpha, 255);
  DrawRect(target, 0, 0, 8, 8);
  EXPECT_EQ(kit::testing::BackBufferPixel(4, 4), 0xFF0000FFu);
}

TEST_F(KitDraw, CircleGaugeCoversItsSector) {
  int image = MakeSolidImage(20, 20, {255, 255, 255, 255});
  ClearTo(0, 0, 0);
  DxSetBlendMode(kDxBlendNone, 255);
  // Half a turn clockwise from 12 o'clock: the right half only.
  ASSERT_EQ(DxDrawImageCircleGauge(32, 32, 50.0, image, 0.0, 1.0), 0);
  EXPECT_EQ(kit::testing::BackBufferPixel(38, 26), 0xFFFFFFFFu);
  EXPECT_EQ(kit::testing::BackBufferPixel(38, 38), 0xFFFFFFFFu);
  EXPECT_EQ(kit::testing::BackBufferPixel(26, 26), 0xFF000000u);
  EXPECT_EQ(kit::testing::BackBufferPixel(26, 38), 0xFF000000u);
  // From a quarter to three quarters: the bottom half.
  ClearTo(0, 0, 0);
  DxDrawImageCircleGauge(32, 32, 75.0, image, 25.0, 1.0);
  EXPECT_EQ(kit::testing::BackBufferPixel(26, 38), 0xFFFFFFFFu);
  EXPECT_EQ(kit::testing::BackBufferPixel(38, 26), 0xFF000000u);
}

TEST_F(KitDraw, BoxesFilledAndOutlined) {
  ClearTo(0, 0, 0);
  DxSetBlendMode(kDxBlendNone, 255);
  DxSetDrawBrightness(255, 255, 255);
  ASSERT_EQ(DxDrawBox(10, 10, 20, 20, 0xFF00FF00u, 1), 0);
  ASSERT_EQ(DxDrawBox(30, 30, 40, 40, 0xFFFF0000u, 0), 0);
  EXPECT_EQ(kit::testing::BackBufferPixel(15, 15), 0xFF00FF00u);
  EXPECT_EQ(kit::testing::BackBufferPixel(20, 20), 0xFF000000u) << "the far corner is exclusive";
  EXPECT_EQ(kit::testing::BackBufferPixel(30, 35), 0xFFFF0000u);
  EXPECT_EQ(kit::testing::BackBufferPixel(35, 35), 0xFF000000u) << "an outline is hollow";
}

TEST_F(KitDraw, DrawLogRecordsCornersAndState) {
  int atlas = MakeSolidImage(8, 8, {1, 2, 3, 255});
  int sub = DxCreateSubImage(2, 3, 4, 5, atlas);
  kit::testing::StartDrawLog();
  DxSetBlendMode(kDxBlendAddX4, 77);
  DxSetDrawBrightness(10, 20, 30);
  DxSetDrawFilter(1);
  DxSetDrawDepth(0.5f);
  ASSERT_EQ(DxDrawImageQuad(1, 2, 3, 4, 5, 6, 7, 8, sub, 1), 0);
  DxDrawBox(1, 2, 11, 12, 0xFF123456u, 1);
  const auto& log = kit::testing::DrawLog();
  ASSERT_EQ(log.size(), 2u);
  const kit::testing::DrawCall& quad = log[0];
  EXPECT_EQ(quad.op, "quad");
  EXPECT_EQ(quad.handle, sub);
  EXPECT_EQ(quad.source, atlas);
  const float xs[4] = {1, 3, 5, 7}, ys[4] = {2, 4, 6, 8};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(quad.x[i], xs[i]) << "corner " << i;
    EXPECT_EQ(quad.y[i], ys[i]) << "corner " << i;
  }
  EXPECT_EQ((std::vector<int>{quad.srcX, quad.srcY, quad.srcW, quad.srcH}), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ((std::vector<int>{quad.blendMode, quad.blendParam, quad.red, quad.green, quad.blue, quad.filter}),
            (std::vector<int>{13, 77, 10, 20, 30, 1}));
  EXPECT_EQ(quad.depth, 0.5f);
  EXPECT_EQ(log[1].op, "box");
  EXPECT_EQ(log[1].color, 0xFF123456u);
  EXPECT_EQ(log[1].x[2], 11);
  EXPECT_EQ(log[1].y[2], 12);
}

TEST_F(KitDraw, DeletingImages) {
  const auto kImage = kit::testing::HandleKind::Image;
  const int baseline = kit::testing::LiveHandles(kImage);
  int image = MakeSolidImage(4, 4, {0, 255, 0, 255});
  int sub = DxCreateSubImage(0, 0, 2, 2, image);
  ASSERT_EQ(kit::testing::LiveHandles(kImage), baseline + 2);

  // The sub-image keeps the shared texture alive after its source is gone.
  EXPECT_EQ(DxDeleteHandle(image, 0), 0);
  EXPECT_EQ(DxDeleteHandle(image, 0), -1) << "a handle is deleted once";
  int w = 0, h = 0;
  EXPECT_EQ(DxGetImageSize(image, &w, &h), -1);
  EXPECT_EQ(DrawRect(image, 0, 0, 4, 4), -1);
  DxSetBlendMode(kDxBlendNone, 255);
  ClearTo(0, 0, 0);
  EXPECT_EQ(DrawRect(sub, 0, 0, 8, 8), 0);
  EXPECT_EQ(kit::testing::BackBufferPixel(4, 4), 0xFF00FF00u);
  EXPECT_EQ(DxDeleteHandle(sub, 0), 0);
  EXPECT_EQ(kit::testing::LiveHandles(kImage), baseline);

  // A render target deleted while it is the draw target: drawing goes back to the back buffer.
  int target = DxCreateRenderTarget(8, 8, 0);
  ASSERT_EQ(DxSetDrawTarget(target), 0);
  EXPECT_EQ(DxDeleteHandle(target, 0), 0);
  EXPECT_EQ(DxDrawBox(0, 0, 4, 4, 0xFFFF0000u, 1), 0);
  EXPECT_EQ(kit::testing::BackBufferPixel(1, 1), 0xFFFF0000u);
}

TEST_F(KitDraw, ResizeKeepsImagesAndTargets) {
  int image = MakeSolidImage(2, 2, {255, 0, 255, 255});
  int target = DxCreateRenderTarget(4, 4, 0);
  ASSERT_EQ(DxSetScreenMode(100, 50, 32, 60), 0);
  int w = 0, h = 0;
  kit::testing::ScreenSize(&w, &h);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  DxProcessMessages();
  kit::testing::ReadBackBuffer(&w, &h);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  DxSetBlendMode(kDxBlendNone, 255);
  ClearTo(0, 0, 0);
  EXPECT_EQ(DrawRect(image, 90, 40, 8, 8), 0);
  EXPECT_EQ(kit::testing::BackBufferPixel(94, 44), 0xFFFF00FFu);
  EXPECT_EQ(DxSetDrawTarget(target), 0);
}

TEST_F(KitDraw, FlipKeepsThePresentedFrame) {
  ClearTo(255, 0, 0);
  ASSERT_EQ(DxFlipScreen(), 0);
  ClearTo(0, 0, 255);
  EXPECT_EQ(kit::testing::PresentedPixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(kit::testing::BackBufferPixel(5, 5), 0xFF0000FFu);
  EXPECT_EQ(kit::testing::PresentedPixel(kWidth, 0), 0u) << "outside the frame";
}

TEST(KitImages, PixelsUploadedBeforeInitDrawAfterIt) {
  DxShutdown();
  kit::testing::EnableHeadless();
  int image = kittest::MakeSolidImage(2, 2, {0, 128, 255, 255});
  ASSERT_GT(image, 0);
  int w = 0, h = 0;
  ASSERT_EQ(DxGetImageSize(image, &w, &h), 0);
  EXPECT_EQ(w, 2);
  DxSetScreenMode(16, 16, 32, 60);
  ASSERT_EQ(DxInit(), 0);
  DxSetBlendMode(kDxBlendNone, 255);
  ASSERT_EQ(DrawRect(image, 0, 0, 16, 16), 0);
  EXPECT_EQ(kit::testing::BackBufferPixel(8, 8), 0xFF0080FFu);
  DxShutdown();
  EXPECT_EQ(DxGetImageSize(image, &w, &h), -1) << "shutdown releases every handle";
}

TEST(KitImages, BadPixelsAreRefused) {
  kit::testing::RgbaImage image;
  image.width = 4;
  image.height = 4;
  image.rgba.resize(4 * 4 * 4 - 1);
  EXPECT_EQ(kit::testing::MakeImage(image), -1);
  image.width = 0;
  image.rgba.clear();
  EXPECT_EQ(kit::testing::MakeImage(image), -1);
}

TEST(KitSystem, InitCanBeRefusedAndShutdownRunsTwice) {
  DxShutdown();
  kit::testing::EnableHeadless();
  kit::testing::FailNextInit(true);
  EXPECT_EQ(DxInit(), -1);
  EXPECT_FALSE(kit::testing::IsInitialised());
  EXPECT_EQ(DxClearDrawTarget(nullptr), -1);
  EXPECT_EQ(DxInit(), 0) << "the switch lasts one start-up";
  EXPECT_TRUE(kit::testing::IsInitialised());
  DxShutdown();
  DxShutdown();
  EXPECT_FALSE(kit::testing::IsInitialised());
}

TEST(KitSystem, DesktopSizeInHeadlessMode) {
  kit::testing::EnableHeadless();
  int w = 0, h = 0;
  kit::GetDesktopSize(&w, &h);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
  kit::testing::SetDesktopSize(1366, 768);
  kit::GetDesktopSize(&w, &h);
  EXPECT_EQ(w, 1366);
  EXPECT_EQ(h, 768);
  kit::testing::SetDesktopSize(1920, 1080);
}

}  // namespace
