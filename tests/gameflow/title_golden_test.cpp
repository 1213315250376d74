// The title's picture: a loaded frame with the mouse over start, against a golden PNG (refreshed only with
// QUILLMOOR_UPDATE_GOLDEN=1), and probes of the pointer and portrait at their sheets' own brightness.
#include <gtest/gtest.h>

#include "kit/testing/pixels.h"
#include "support/golden_image.h"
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
      {"pointer's dark body (brightness 64 is x1)", 805, 515, 0x2E2433}, {"portrait's dress", 1443, 816, 0x786399},
      {"title background", 20, 20, 0x82B9E6}, {"bottom band over the portrait", 1500, 1040, 0x4A7E49},
      // The gear is a large turned quad: the software renderer wrote stray pixels beside its left edge
      // until the kit sent such quads in pieces.
      {"beside the gear's transparent corner", 870, 30, 0xA0C7E2},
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
  testsupport::ExpectBackBufferMatchesGolden(path, 8, 64);
}

}  // namespace
