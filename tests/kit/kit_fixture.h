// A headless kit session for tests: a small back buffer, images made from solid colours, pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/images.h"
#include "kit/testing/draw_log.h"
#include "kit/testing/headless.h"
#include "kit/testing/pixels.h"

namespace kittest {

struct Rgba {
  uint8_t r, g, b, a;
};

// An image of the given pixels, row by row.
inline int MakeImage(int width, int height, const std::vector<Rgba>& pixels) {
  kit::testing::RgbaImage image;
  image.width = width;
  image.height = height;
  for (const Rgba& p : pixels) image.rgba.insert(image.rgba.end(), {p.r, p.g, p.b, p.a});
  return kit::testing::MakeImage(image);
}

inline int MakeSolidImage(int width, int height, Rgba color) {
  return MakeImage(width, height, std::vector<Rgba>(static_cast<size_t>(width) * height, color));
}

// Draws an image axis-aligned over (x, y, w, h).
inline int DrawRect(int image, float x, float y, float w, float h) {
  return DxDrawImageQuad(x, y, x + w, y, x + w, y + h, x, y + h, image, 1);
}

// Each channel of two 0xAARRGGBB colours within a tolerance.
inline ::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance) {
      char text[64];
      std::snprintf(text, sizeof text, "0x%08X, expected 0x%08X (+-%d)", actual, expected, tolerance);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

// A sprite record drawing the (srcX, 0, srcWidth, srcHeight) rectangle of an image into the square of side
// `size` at (x, y), in the given blend mode and colour (0xAARRGGBB, the alpha as the mode's parameter).
inline kit::SpriteRecord SquareSprite(int image, float x, float y, float size, int srcX, int srcWidth, int srcHeight,
                               int blendMode, uint32_t color = 0xFFFFFFFFu) {
  kit::SpriteRecord s;
  const float xy[8] = {x, y, x + size, y, x + size, y + size, x, y + size};
  std::copy(xy, xy + 8, s.xy);
  s.image = image;
  s.srcX = srcX;
  s.srcWidth = srcWidth;
  s.srcHeight = srcHeight;
  s.blendMode = blendMode;
  s.color = color;
  return s;
}

// Two layers of 1x1 sprites over the first kLayerCells pixels of a row-major grid kLayerAcross wide, the
// images alternating and each pixel's image swapped in the second layer: more sprites than the kit's pending
// runs hold, nearly every one a run of its own. Pixel `cell` ends as `b` when cell is even, else `a`.
inline constexpr int kLayerCells = 1050, kLayerAcross = 64;
inline std::vector<kit::SpriteRecord> TwoSwappedLayers(int a, int b) {
  std::vector<kit::SpriteRecord> sprites;
  for (int k = 0; k < 2 * kLayerCells; ++k) {
    const int cell = k % kLayerCells;
    sprites.push_back(SquareSprite((k + k / kLayerCells) % 2 ? b : a, float(cell % kLayerAcross),
                                   float(cell / kLayerAcross), 1, 0, 2, 2, kDxBlendNone));
  }
  return sprites;
}

class KitSession : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 64;

  void SetUp() override {
    DxShutdown();
    kit::testing::EnableHeadless();
    ASSERT_EQ(DxSetScreenMode(kWidth, kHeight, 32, 60), 0);
    ASSERT_EQ(DxInit(), 0);
    kit::testing::StopDrawLog();
    kit::testing::ClearDrawLog();
  }
  void TearDown() override {
    kit::testing::StopDrawLog();
    DxShutdown();
  }
  static void ClearTo(int r, int g, int b) {
    DxSetClearColor(r, g, b, 0);
    ASSERT_EQ(DxClearDrawTarget(nullptr), 0);
  }
};

}  // namespace kittest
