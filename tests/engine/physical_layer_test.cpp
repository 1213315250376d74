// The talk engine's draw and font layers: layer priorities, angle conversion, glyph placement and colour,
// glyph measuring, font selection and font ownership.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include <unistd.h>

#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/draw_queue.h"
#include "engine/font.h"
#include "engine/image_set.h"
#include "kit/dx_graphics.h"
#include "lfw_fixture.h"
#include "support/temp_folder.h"

namespace {

constexpr double kPi = std::numbers::pi;

// 'A' 12 wide, U+3002 with x offset 3, U+3042 24 wide with advance 30, space without an image.
const std::vector<FixtureGlyph> kGlyphs = {
    {'A', 0, 2, 12, 0, 0, 12, 26},  {0x3002, 0, 3, 9, 12, 0, 20, 26},
    {0x3042, 0, 0, 30, 20, 0, 44, 26}, {' ', -1, 0, 5, 0, 0, 0, 0},
};

// Writes the fixture table and its one sheet where RegisterFont can load them.
class FontLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Draw queue and font slots are global, so each test starts and ends with both emptied.
    ResetDrawQueueState();
    DeleteAllFonts();
    // Size 26 with a single sheet, holding the four glyphs of kGlyphs.
    dir_.WriteBytes("f.lfw", MakeLfwTable(26, 1, kGlyphs));
    // A 64x32 sheet, uncompressed 32-bit TGA.
    std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 32, 0, 32, 0x28};
    // 64*32 pixels of 4 bytes, every byte 0xFF, so the sheet is opaque white.
    tga.resize(tga.size() + 64 * 32 * 4, 0xFF);
    dir_.WriteBytes("f_00.tga", tga);
    path_ = dir_.WideFile("f.lfw");
  }
  void TearDown() override {
    ResetDrawQueueState();
    DeleteAllFonts();
  }
  testsupport::TempFolder dir_;
  std::u16string path_;
};

}  // namespace

TEST(DrawLayer, LayerPriorities) {
  struct Case { int layer; uint16_t priority; };
  // The cases fit (32967 + 10*layer) reduced modulo 65536, wrapping rather than overflowing: 3257
  // gives 32967 + 32570 = 65537, which wraps to 1; INT_MIN is a multiple of 65536, so it gives
  // 32967.
  const Case kCases[] = {{0, 32967}, {2, 32987}, {3, 32997}, {-1, 32957}, {3256, 65527}, {3257, 1}, {-3297, 65533},
                          {214748365, 32969}, {INT_MAX, 32957}, {INT_MIN, 32967}};
  for (const Case& c : kCases) EXPECT_EQ(TalkLayerPriority(c.layer), c.priority) << c.layer;
}

TEST(DrawLayer, RadianConversion) {
  struct Case { const char* name; double radians; int units; };
  const Case kCases[] = {
      {"zero", 0, 0},
      {"quarter turn", kPi / 2, 16383},
      {"negative quarter turn", -kPi / 2, -16383},
      {"a whole turn more draws the same", 2 * kPi + kPi / 2, 16383},
      {"a whole turn less too", -2 * kPi - kPi / 2, -16383},
      {"half turn", kPi, 32767},
      {"NaN draws unturned", std::nan(""), 0},
      {"infinity draws unturned", std::numeric_limits<double>::infinity(), 0},
      {"negative infinity too", -std::numeric_limits<double>::infinity(), 0},
  };
  // Half a turn is 32767 units and a quarter 16383, so a value like 16383.5 rounds down; angles
  // are reduced by whole turns first, and non-finite angles give 0.
  for (const Case& c : kCases) EXPECT_EQ(RadiansToTurnUnits(c.radians), c.units) << c.name;
  // Huge script angles stay within one turn instead of leaving int's range.
  for (double huge : {1e20, -1e20, 1e300, std::numeric_limits<double>::max()})
    EXPECT_LT(std::abs(RadiansToTurnUnits(huge)), 65535) << huge;
}

TEST(DrawLayer, QueuesAtTheLayerPriority) {
  ResetDrawQueueState();
  stImageSet image;
  image.Handles = {920000};
  DrawPhysicalLayer layer;
  // Layer 3 gives priority 32997; colour 0 is queued as 0xFFFFFFFF; the source size 30x40 becomes
  // the destination size; the last argument is the flip.
  layer.DrawImageAt(&image, 10, 20, 3, {1, 2, 30, 40}, 0, 2);
  // Layer -1 gives 32957, the colour passes through unchanged, and -pi/2 becomes -16383 units.
  layer.DrawImageRotatedAt(&image, 5, 6, -1, {0, 0, 8, 9}, 0x80FF0000, -kPi / 2, 1);
  // A null image set queues nothing, and neither do the two unrepresentable rectangles below,
  // leaving exactly two commands.
  layer.DrawImage(nullptr, {0, 0, 1, 1}, 0, {0, 0, 1, 1}, 0, 0);
  // Source rectangles set by scripts that no int can hold are not queued.
  layer.DrawImageRotated(&image, {0, 0, 4, 4}, 0, {std::nanf(""), 0, 8, 9}, 0xFFFFFFFF, 0, 0);
  layer.DrawImage(&image, {0, 0, 4, 4}, 0, {0, 0, 3e9f, 9}, 0, 0);
  ASSERT_EQ(g_DrawQueue.size(), 2u);
  const stDrawCommand& a = g_DrawQueue[0];
  EXPECT_EQ(a.Priority, 32997);
  EXPECT_EQ(a.Color, 0xFFFFFFFFu);
  EXPECT_EQ(a.Image.Flip, 2);
  EXPECT_FLOAT_EQ(a.Image.Destination.w, 30);
  EXPECT_FLOAT_EQ(a.Image.Destination.h, 40);
  const stDrawCommand& b = g_DrawQueue[1];
  EXPECT_EQ(b.Priority, 32957);
  EXPECT_EQ(b.Color, 0x80FF0000u);
  EXPECT_EQ(b.Image.Angle, -16383);
  EXPECT_FLOAT_EQ(b.Image.Destination.x, 5);
  layer.ReleaseImage(nullptr);
  ResetDrawQueueState();
}

TEST_F(FontLayerTest, SelectFont) {
  FontPhysicalLayer layer;
  EXPECT_FALSE(layer.SelectFont(26, 0));
  // Registering a second path at an already registered size succeeds without opening it, while a
  // missing file at a new size fails.
  ASSERT_TRUE(layer.RegisterFont(path_.c_str(), 26));
  EXPECT_TRUE(layer.RegisterFont(u"not even read.lfw", 26));
  EXPECT_FALSE(layer.RegisterFont(u"missing.lfw", 12));
  EXPECT_TRUE(layer.SelectFont(26, 0x8000));  // bit 15 finds the style-0 font
  EXPECT_EQ(layer.GetFontStyle(), 0x8000);
  // Failed selections leave the previous size and style in place, as the following checks show.
  EXPECT_FALSE(layer.SelectFont(12, 0));
  EXPECT_FALSE(layer.SelectFont(26, 1));
  EXPECT_EQ(layer.GetFontSize(), 26);
  EXPECT_EQ(layer.GetFontStyle(), 0x8000);
  EXPECT_TRUE(layer.SetColor(0x7FFFFFFF));
  EXPECT_EQ(layer.GetColor(), 0x7FFFFFFFu);
}

// The layer's fonts are its own: emptying or refilling the font slots leaves them alone, and the layer
// deletes each exactly once (AddressSanitizer reports a second delete or a use after free).
TEST_F(FontLayerTest, FontsBelongToTheLayerAlone) {
  auto layer = std::make_unique<FontPhysicalLayer>();
  ASSERT_TRUE(layer->RegisterFont(path_.c_str(), 26));
  ASSERT_TRUE(layer->SelectFont(26, 0));
  // Registering at the layer leaves every global font slot null; the global slots are then filled
  // by CreateSpriteFont and emptied by DeleteAllFonts without touching the layer's font, which
  // still measures U+3042's advance of 30.
  for (const auto& slot : g_Fonts) EXPECT_EQ(slot, nullptr);
  ASSERT_TRUE(CreateSpriteFont(path_.c_str(), 0));
  DeleteAllFonts();
  int advance = 0, height = 0;
  layer->MeasureGlyph("\xE3\x81\x82", &advance, &height);
  EXPECT_EQ(advance, 30);
  layer.reset();
}

// The sheets load in the background and leave the kit's asynchronous loading off; the first glyph drawn
// waits for them, so no glyph is ever queued over a sheet that has not arrived.
TEST_F(FontLayerTest, SheetsHaveArrivedWhenTheFirstGlyphIsQueued) {
  FontPhysicalLayer layer;
  ASSERT_TRUE(layer.RegisterFont(path_.c_str(), 26));
  // Registering leaves the kit's asynchronous loading switched off.
  EXPECT_EQ(DxGetAsyncLoad(), 0);
  ASSERT_TRUE(layer.SelectFont(26, 0));
  layer.DrawGlyph("A", 0, 0, 2, 0xFFFFFFFF);
  ASSERT_EQ(g_DrawQueue.size(), 1u);
  const stImageSet* sheet = g_DrawQueue[0].ImageSet;
  ASSERT_TRUE(sheet && sheet->Handles.size() == 1u);
  // State 0 for the queued sheet's handle shows the sheet had finished loading when the glyph was
  // queued.
  EXPECT_EQ(DxGetAsyncLoadState(sheet->Handles[0]), 0);
}

TEST_F(FontLayerTest, MeasureGlyph) {
  FontPhysicalLayer layer;
  int advance = -1, height = -1;
  // With no font selected the advance is 0.
  layer.MeasureGlyph("A", &advance, &height);  // no font selected yet
  EXPECT_EQ(advance, 0);
  ASSERT_TRUE(layer.RegisterFont(path_.c_str(), 26));
  struct Case { const char* name; const char* utf8; uint16_t style; int advance; };
  // In fixed style ASCII takes half the 26 cell (13) and other characters the full cell, raised to
  // a wider advance such as U+3042's 30. Proportional style uses the glyph's own advance (12 for
  // 'A'), but space stays half the size and a missing character takes the full size. The height is
  // always the font size.
  const Case kCases[] = {
      {"fixed: half cell for ASCII", "A", 0, 13},
      {"fixed: full cell, raised to the glyph's advance", "\xE3\x81\x82", 0, 30},
      {"fixed: full cell for a missing character", "\xE3\x81\x84", 0, 26},
      {"space is half the size", " ", 0, 13},
      {"proportional: the glyph's advance", "A", 0x8000, 12},
      {"proportional: space stays half", " ", 0x8000, 13},
      {"proportional: missing character takes the size", "B", 0x8000, 26},
      {"invalid UTF-8 stops at the size", "\xC3\x41", 0x8000, 26},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(layer.SelectFont(26, c.style));
    layer.MeasureGlyph(c.utf8, &advance, &height);
    EXPECT_EQ(advance, c.advance);
    EXPECT_EQ(height, 26);
  }
}

TEST_F(FontLayerTest, DrawGlyph) {
  FontPhysicalLayer layer;
  ASSERT_TRUE(layer.RegisterFont(path_.c_str(), 26));
  struct Case {
    const char* name; const char* utf8; uint16_t style; uint32_t layerColor, color; float x, y;
    bool drawn; SpriteRect destination; uint32_t drawnColor;
  };
  // Fixed ASCII adds the half-cell slack (13 - 12) / 2 = 0.5 and rounds down: 10.2 gives 10.7, so
  // 10, and 10.6 gives 11.1, so 11. U+3042 gets (26 - 24) / 2 = 1. The width is x2 - x1 from the
  // table. Colours multiply per channel over 255: red 0x80 * 0x40 / 255 gives 0x20, and alpha 0x7F
  // * 0xFF / 255 stays 0x7F. The bytes ED A0 80 encode a surrogate, which UTF-8 forbids.
  const Case kCases[] = {
      {"fixed ASCII is centred in the half cell", "A", 0, 0xFFFFFFFF, 0xFF102030, 10.2f, 5.7f,
       true, {10, 5, 12, 26}, 0xFF102030},
      {"centring rounds down after the half pixel", "A", 0, 0xFFFFFFFF, 0xFFFFFFFF, 10.6f, 0, true,
       {11, 0, 12, 26}, 0xFFFFFFFF},
      {"fixed kana is centred in the full cell", "\xE3\x81\x82", 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, true,
       {1, 0, 24, 26}, 0xFFFFFFFF},
      {"the full stop keeps its own offset", "\xE3\x80\x82", 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, true,
       {3, 0, 8, 26}, 0xFFFFFFFF},
      {"proportional takes the position as it is", "A", 0x8000, 0xFFFFFFFF, 0xFFFFFFFF, 10.6f, 5.5f, true,
       {10.6f, 5.5f, 12, 26}, 0xFFFFFFFF},
      {"layer alpha 0x7F halves the alpha", "A", 0, 0x7FFFFFFF, 0xFFFFFFFF, 0, 0, true, {0, 0, 12, 26},
       0x7FFFFFFF},
      {"channels multiply", "A", 0, 0xFF80FF00, 0xFF4040FF, 0, 0, true, {0, 0, 12, 26}, 0xFF204000},
      {"space is never drawn", " ", 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, false, {}, 0},
      {"missing character", "B", 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, false, {}, 0},
      {"invalid UTF-8", "\xED\xA0\x80", 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, false, {}, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetDrawQueueState();
    ASSERT_TRUE(layer.SelectFont(26, c.style));
    layer.SetColor(c.layerColor);
    layer.DrawGlyph(c.utf8, c.x, c.y, 2, c.color);
    ASSERT_EQ(g_DrawQueue.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    const stDrawCommand& command = g_DrawQueue[0];
    // Layer 2 gives 32967 + 20 = 32987.
    EXPECT_EQ(command.Priority, 32987);
    EXPECT_EQ(command.Color, c.drawnColor);
    EXPECT_FLOAT_EQ(command.Image.Destination.x, c.destination.x);
    EXPECT_FLOAT_EQ(command.Image.Destination.y, c.destination.y);
    EXPECT_FLOAT_EQ(command.Image.Destination.w, c.destination.w);
    EXPECT_FLOAT_EQ(command.Image.Destination.h, c.destination.h);
  }
  ResetDrawQueueState();
  // A layer with no registered font queues nothing.
  FontPhysicalLayer empty;
  empty.DrawGlyph("A", 0, 0, 0, 0xFFFFFFFF);
  EXPECT_TRUE(g_DrawQueue.empty());
}
