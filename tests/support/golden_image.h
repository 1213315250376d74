// Golden pictures: a frame drawn from the draw queue, and the back buffer compared with a PNG under tests/data,
// pixel by pixel with a small tolerance, or written there when QUILLMOOR_UPDATE_GOLDEN is set (look at the
// file when it changes).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/draw_queue.h"
#include "kit/dx_graphics.h"
#include "kit/testing/images.h"
#include "kit/testing/pixels.h"

namespace testsupport {

// tests/data/<name>.png, name holding its folder ("talk/screen_a").
inline std::string GoldenFile(const std::string& name) {
  std::string path = QUILLMOOR_GOLDEN_DATA;  // built up in steps: GCC 12 misreads "a" + b + "c" as overflowing
  path += '/';
  path += name;
  return path + ".png";
}

// One frame: the back buffer cleared to the kit's clear colour, `queue` run to fill the draw queue, and the
// queue sorted, executed and emptied.
template <typename Queue>
void DrawFrame(Queue&& queue) {
  ASSERT_EQ(DxClearDrawTarget(nullptr), 0);
  queue();
  SortDrawQueue();
  ExecuteDrawQueue();
  g_DrawQueue.clear();
}

// A pixel differs when one of its channels is off by more than channelTolerance; at most maxDiffering may.
inline void ExpectBackBufferMatchesGolden(const std::string& path, int channelTolerance, int maxDiffering) {
  int width = 0, height = 0;
  const std::vector<uint32_t> pixels = kit::testing::ReadBackBuffer(&width, &height);
  ASSERT_FALSE(pixels.empty()) << "no back buffer";
  if (std::getenv("QUILLMOOR_UPDATE_GOLDEN")) {
    ASSERT_TRUE(kit::testing::SaveBackBufferPng(path)) << path;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  kit::testing::RgbaImage golden;
  ASSERT_TRUE(kit::testing::DecodePng(bytes.data(), bytes.size(), golden, nullptr))
      << path << " is missing or broken; QUILLMOOR_UPDATE_GOLDEN=1 writes it";
  ASSERT_EQ(golden.width, width);
  ASSERT_EQ(golden.height, height);
  int differing = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* g = &golden.rgba[i * 4];
    const int dr = std::abs(int(pixels[i] >> 16 & 0xFF) - g[0]);
    const int dg = std::abs(int(pixels[i] >> 8 & 0xFF) - g[1]);
    const int db = std::abs(int(pixels[i] & 0xFF) - g[2]);
    if (std::max({dr, dg, db}) > channelTolerance) ++differing;
  }
  EXPECT_LE(differing, maxDiffering) << "pixels differing from " << path;
}

// The back buffer is expectedWidth x expectedHeight and matches the golden picture: a channel off by more than
// 8 marks a pixel, and up to 16 such pixels pass.
inline void ExpectBackBufferGolden(const std::string& path, int expectedWidth, int expectedHeight) {
  int width = 0, height = 0;
  ASSERT_EQ(kit::testing::ReadBackBuffer(&width, &height).size(), size_t(expectedWidth) * size_t(expectedHeight));
  ExpectBackBufferMatchesGolden(path, 8, 16);
}

}  // namespace testsupport
