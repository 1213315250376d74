// The title's picture: a loaded frame with the mouse over start, against a golden PNG (refreshed only with
// QUILLMOOR_UPDATE_GOLDEN=1), and probes of the pointer and portrait at their sheets' own brightness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "kit/testing/images.h"
#include "kit/testing/pixels.h"
#include "title_fixture.h"

namespace {

using titletest::TitleFixture;
namespace kt = kit::testing;

class TitleGolden : public TitleFixture {
 protected:
  // The loaded menu with the mouse over start, glow fully up.
  void DrawMenuOverStart() {
    Turns(2);
    MouseAt(800, 500);
    Turns(14);
  }
};

int Channel(uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); }

TEST_F(TitleGolden, PointerAndPortraitAtTheirOwnBrightness) {
  DrawMenuOverStart();
  struct Probe { const char* name; int x, y; uint32_t rgb; };
  const Probe kProbes[] = {
      {"pointer (brightness 64 is x1)", 837, 537, 0xF0F0F0}, {"portrait body", 1700, 800, 0xA07850},
      {"title background", 20, 20, 0xC8D8E8},
      // The gear is a turned quad reaching past the screen's top: the software renderer wrote stray pixels
      // beside its left edge until the kit clipped such quads.
      {"beside the gear's transparent corner", 870, 30, 0xC8D8E8},               {"bottom band over the portrait", 1700, 1040, 0x506070},
  };
  for (const Probe& p : kProbes) {
    SCOPED_TRACE(p.name);
    const uint32_t pixel = kt::PresentedPixel(p.x, p.y);
    for (int shift : {16, 8, 0}) EXPECT_NEAR(Channel(pixel, shift), Channel(p.rgb, shift), 4) << std::hex << pixel;
  }
}

TEST_F(TitleGolden, MenuOverStartMatchesTheGoldenPicture) {
  DrawMenuOverStart();
  const std::string path = std::string(QUILLMOOR_GOLDEN_DATA) + "/title/menu_over_start.png";
  int width = 0, height = 0;
  const std::vector<uint32_t> pixels = kt::ReadBackBuffer(&width, &height);
  ASSERT_EQ(pixels.size(), size_t(1920) * 1080);
  ASSERT_EQ(pixels[size_t(537) * 1920 + 837], kt::PresentedPixel(837, 537)) << "the back buffer holds the frame";
  if (std::getenv("QUILLMOOR_UPDATE_GOLDEN")) {
    ASSERT_TRUE(kt::SaveBackBufferPng(path)) << path;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  kt::RgbaImage golden;
  ASSERT_TRUE(kt::DecodePng(bytes.data(), bytes.size(), golden, nullptr))
      << path << " is missing or broken; QUILLMOOR_UPDATE_GOLDEN=1 writes it";
  ASSERT_EQ(golden.width, width);
  ASSERT_EQ(golden.height, height);
  int differing = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* g = &golden.rgba[i * 4];
    const int d = std::max({std::abs(Channel(pixels[i], 16) - g[0]), std::abs(Channel(pixels[i], 8) - g[1]),
                            std::abs(Channel(pixels[i], 0) - g[2])});
    if (d > 8) ++differing;
  }
  EXPECT_LE(differing, 64) << "pixels differing from " << path;
}

}  // namespace
