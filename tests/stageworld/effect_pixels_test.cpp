// Effect sprites executed on a headless frame: an additive flash over black, a rotated spark and a tinted
// mote, read back from the back buffer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "effect_fixture.h"
#include "engine/frame_pump.h"
#include "engine/image_slots.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"
#include "kit/testing/images.h"
#include "kit/testing/pixels.h"
#include "support/headless_screen.h"

namespace {

class EffectPixels : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    DxShutdown();
    ResetFramePumpState();
    ASSERT_TRUE(testsupport::StartHeadlessScreen());
    kit::testing::RgbaImage white;
    white.width = 1024;
    white.height = 512;
    white.rgba.assign(static_cast<size_t>(white.width) * white.height * 4, 255);
    sheet_ = kit::testing::MakeImage(white);
    ASSERT_NE(sheet_, -1);
    g_ImageSets[kAddEffectSet].Handles = {sheet_};
    g_ImageSets[kAddEffectSet].BlendKind = 2;  // additive, as the set-up loads the effect sheet
  }
  void TearDown() override {
    g_ImageSets[kAddEffectSet].Handles.clear();
    g_ImageSets[kAddEffectSet].BlendKind = 0;
    DxDeleteHandle(sheet_, 0);
    ResetFramePumpState();
    DxShutdown();
    EffectTest::TearDown();
  }
  // One frame of the record drawn over black.
  static void DrawFrame(cEffectRecord& record) {
    ASSERT_EQ(DxClearDrawTarget(nullptr), 0);
    Step(record);
    SortDrawQueue();
    ExecuteDrawQueue();
  }
  static int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }
  int sheet_ = -1;
};

TEST_F(EffectPixels, AdditiveFlashOverBlackShowsItsAlpha) {
  cEffectRecord& flash = Spawn(1);
  DrawFrame(flash);
  const uint32_t inside = kit::testing::BackBufferPixel(500, 400);
  EXPECT_NEAR(Channel(inside, 16), 100, 3);
  EXPECT_NEAR(Channel(inside, 0), 100, 3);
  EXPECT_EQ(kit::testing::BackBufferPixel(520, 400) & 0xFFFFFF, 0u);  // c(14) ends at 507
}

// Turned by 1,100 units (about 6 degrees): the centre is lit, the square's unturned corner is not.
TEST_F(EffectPixels, SparkIsDrawnRotated) {
  cEffectRecord& spark = Spawn(8);
  DrawFrame(spark);
  EXPECT_GT(Channel(kit::testing::BackBufferPixel(500, 400), 8), 240);
  EXPECT_EQ(kit::testing::BackBufferPixel(479, 379) & 0xFFFFFF, 0u);
  EXPECT_GT(Channel(kit::testing::BackBufferPixel(482, 400), 8), 240);
}

TEST_F(EffectPixels, MoteShowsItsTint) {
  cEffectRecord& mote = Spawn(33);
  DrawFrame(mote);
  const uint32_t pixel = kit::testing::BackBufferPixel(500, 400);
  const int alpha = mote.Alpha;  // 223 after its first frame
  EXPECT_NEAR(Channel(pixel, 16), mote.Red * alpha / 255, 3);
  EXPECT_NEAR(Channel(pixel, 8), mote.Green * alpha / 255, 3);
  EXPECT_NEAR(Channel(pixel, 0), mote.Blue * alpha / 255, 3);
}

}  // namespace
