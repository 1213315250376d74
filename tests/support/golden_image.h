// Golden pictures of the back buffer: compared with a PNG under tests/data within a small tolerance (a
// channel off by more than 8 marks a pixel; up to 16 such pixels pass), or rewritten when the environment
// sets QUILLMOOR_UPDATE_GOLDEN=1 (look at the pictures before committing them).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/testing/images.h"
#include "kit/testing/pixels.h"

namespace testsupport {

inline void ExpectBackBufferGolden(const std::string& path, int expectedWidth, int expectedHeight) {
  int width = 0, height = 0;
  const std::vector<uint32_t> pixels = kit::testing::ReadBackBuffer(&width, &height);
  ASSERT_EQ(pixels.size(), size_t(expectedWidth) * size_t(expectedHeight));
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
    if (std::max({dr, dg, db}) > 8) ++differing;
  }
  EXPECT_LE(differing, 16) << "pixels differing from " << path;
}

}  // namespace testsupport
