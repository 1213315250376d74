// The PNG and TGA decoders, pixel by pixel, over small files the tests write themselves.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/testing/images.h"
#include "support/image_fixtures.h"

using kit::testing::RgbaImage;

namespace {

using Rgba = std::vector<uint8_t>;

// A 9 x 9 image exercises every Adam7 pass, including partial ones.
constexpr int kSide = 9;

// One decode case: the file's layout, the RGBA bytes expected for every pixel in row order, and
// whether the decoder must report alpha.
struct PngCase {
  const char* name;
  fixtures::PngLayout layout;
  Rgba expected;
  bool hasAlpha;
};

// Samples from a formula, so every pixel differs from its neighbours.
fixtures::PngLayout Layout(int colorType, int depth, bool interlaced, uint16_t (*sample)(int x, int y, int c)) {
  fixtures::PngLayout s;
  s.width = s.height = kSide;
  s.colorType = colorType;
  s.bitDepth = depth;
  s.interlaced = interlaced;
  // Samples per pixel follow the PNG colour type, so sample() is called with c from 0 to ch - 1
  // for each pixel, row by row.
  const int ch = fixtures::PngChannels(colorType);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      for (int c = 0; c < ch; ++c) s.samples.push_back(sample(x, y, c));
  return s;
}

Rgba Expect(uint8_t (*pixel)(int x, int y, int c)) {
  Rgba out;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      for (int c = 0; c < 4; ++c) out.push_back(pixel(x, y, c));
  return out;
}

// Example: (1, 0, 1) gives (29 + 61) & 0xFF = 90; neighbours differ by 29 across and 7 down.
uint16_t Rgba8(int x, int y, int c) { return uint16_t((x * 29 + y * 7 + c * 61) & 0xFF); }
uint16_t Rgb16(int x, int y, int c) { return uint16_t((x * 7919 + y * 104729 + c * 31337) & 0xFFFF); }
// Two-bit grey, 0 to 3, scaled by 85 in ExpectGrey2 so 3 becomes 255.
uint16_t Grey2(int x, int y, int) { return uint16_t((x + y) & 3); }
// Only (1, 0) gives 28 inside a 9 x 9 image, so exactly one pixel is keyed transparent; the
// largest value, 8 * 28 + 8 = 232, still fits a byte.
uint16_t Grey8(int x, int y, int) { return uint16_t(x * 28 + y); }
uint16_t Index4(int x, int y, int) { return uint16_t((x + 2 * y) % 5); }

uint8_t ExpectRgba8(int x, int y, int c) { return uint8_t(Rgba8(x, y, c)); }
// 16-bit samples become 8-bit by rounding v / 257.
uint8_t ExpectRgb16(int x, int y, int c) { return c == 3 ? 255 : uint8_t(std::lround(Rgb16(x, y, c) / 257.0)); }
uint8_t ExpectGrey2(int x, int y, int c) { return c == 3 ? 255 : uint8_t(Grey2(x, y, c) * 85); }
// Grey 8 with a tRNS key of 28: the pixels of that value are transparent.
uint8_t ExpectGrey8Key(int x, int y, int c) { return c == 3 ? (Grey8(x, y, 0) == 28 ? 0 : 255) : uint8_t(Grey8(x, y, 0)); }
const uint8_t kPalette[5][4] = {{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}, {10, 20, 30, 255}, {200, 100, 50, 255}};
uint8_t ExpectIndex4(int x, int y, int c) { return kPalette[Index4(x, y, 0)][c]; }

std::vector<PngCase> PngCases() {
  std::vector<PngCase> cases;
  cases.push_back({"rgba 8", Layout(6, 8, false, Rgba8), Expect(ExpectRgba8), true});
  cases.push_back({"rgba 8 interlaced", Layout(6, 8, true, Rgba8), Expect(ExpectRgba8), true});
  cases.push_back({"rgb 16", Layout(2, 16, false, Rgb16), Expect(ExpectRgb16), false});
  cases.push_back({"rgb 16 interlaced", Layout(2, 16, true, Rgb16), Expect(ExpectRgb16), false});
  cases.push_back({"grey 2", Layout(0, 2, false, Grey2), Expect(ExpectGrey2), false});
  cases.push_back({"grey 2 interlaced", Layout(0, 2, true, Grey2), Expect(ExpectGrey2), false});
  PngCase key{"grey 8 with a tRNS key", Layout(0, 8, false, Grey8), Expect(ExpectGrey8Key), true};
  // The key is the two-byte grey value 28, as a grey image's tRNS holds it.
  key.layout.trns = {0, 28};
  cases.push_back(key);
  PngCase palette{"palette 4 with tRNS", Layout(3, 4, true, Index4), Expect(ExpectIndex4), true};
  for (const auto& e : kPalette) palette.layout.palette.insert(palette.layout.palette.end(), {e[0], e[1], e[2]});
  palette.layout.trns = {0, 128};  // shorter than the palette: later entries are opaque
  cases.push_back(palette);
  return cases;
}

TEST(PngDecode, EveryKindDecodesPixelExact) {
  for (const PngCase& c : PngCases()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = fixtures::EncodePng(c.layout);
    RgbaImage image;
    // Starting from the opposite of the answer makes the test fail unless the decoder writes
    // hasAlpha itself.
    bool hasAlpha = !c.hasAlpha;
    ASSERT_TRUE(kit::testing::DecodePng(file.data(), file.size(), image, &hasAlpha));
    EXPECT_EQ(image.width, kSide);
    EXPECT_EQ(image.height, kSide);
    EXPECT_EQ(image.rgba, c.expected);
    EXPECT_EQ(hasAlpha, c.hasAlpha);
  }
}

TEST(PngDecode, BrokenFilesFailCleanly) {
  std::vector<uint8_t> good = fixtures::EncodePng(Layout(6, 8, false, Rgba8));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> badCrc = good;
  // Bytes 29 to 32 hold IHDR's CRC after the 8-byte signature, 4-byte length, 4-byte type and 13
  // bytes of data, so byte 30 lies inside it.
  badCrc[30] ^= 0xFF;  // inside IHDR's check sum
  std::vector<uint8_t> huge = fixtures::EncodePng(Layout(6, 8, false, Rgba8));
  // Byte 16 is the high byte of the big-endian width, so 0x7F makes the width at least 0x7F000000.
  huge[16] = 0x7F;  // width of 2 G pixels, with the CRC fixed up below
  // The CRC covers IHDR's type and data, the 17 bytes from offset 12, and is written back
  // big-endian at 29, so only the width is wrong.
  uint32_t crc = fixtures::Crc32(huge.data() + 12, 17);
  for (int i = 0; i < 4; ++i) huge[29 + i] = uint8_t(crc >> (24 - 8 * i));
  // A chunk after the header whose length claims far more than the file holds (an sPLT chunk, which libpng
  // would otherwise reserve room for first).
  std::vector<uint8_t> longChunk(good.begin(), good.begin() + 33);
  longChunk.insert(longChunk.end(), {0x73, 0x73, 0x73, 0x73, 's', 'P', 'L', 'T', 'p', 'a', 'l', 0, 8});
  // An unknown chunk before the header, which libpng would skip: the size read from the header is the size
  // a load is weighed by before it is decoded.
  std::vector<uint8_t> lateHeader(good.begin(), good.begin() + 8);
  fixtures::PutChunk(lateHeader, "qaXe", {1, 2, 3});
  lateHeader.insert(lateHeader.end(), good.begin() + 8, good.end());
  const Case cases[] = {
      {"empty", {}},
      {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
      {"a chunk before the header", lateHeader},
      {"cut in the pixel data", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"bad header check sum", badCrc},
      {"absurd width", huge},
      {"a chunk longer than the file", longChunk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RgbaImage image;
    EXPECT_FALSE(kit::testing::DecodePng(c.bytes.data(), c.bytes.size(), image, nullptr));
    // A failed decode must leave no pixels behind in the output image.
    EXPECT_TRUE(image.rgba.empty());
  }
}

Rgba TgaPixels(int w, int h) {
  Rgba rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Runs of equal pixels (for RLE) next to single ones.
      uint8_t v = uint8_t(x < 3 ? 40 : x * 20 + y * 3);
      // Alpha is 100 + y, so rows differ in alpha as well and a flipped row order would show.
      rgba.insert(rgba.end(), {v, uint8_t(v + 1), uint8_t(255 - v), uint8_t(100 + y)});
    }
  return rgba;
}

TEST(TgaDecode, EveryKindAndRowOrderDecodesPixelExact) {
  struct Case {
    const char* name;
    int bits;
    bool rle;
    bool topDown;
  };
  const Case cases[] = {{"24 raw bottom-up", 24, false, false}, {"24 raw top-down", 24, false, true},
                        {"32 raw bottom-up", 32, false, false}, {"32 raw top-down", 32, false, true},
                        {"24 rle bottom-up", 24, true, false},  {"24 rle top-down", 24, true, true},
                        {"32 rle bottom-up", 32, true, false},  {"32 rle top-down", 32, true, true}};
  const int w = 7, h = 5;
  const Rgba source = TgaPixels(w, h);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = fixtures::EncodeTga(w, h, source, c.bits, c.rle, c.topDown);
    RgbaImage image;
    bool hasAlpha = false;
    ASSERT_TRUE(kit::testing::DecodeTga(file.data(), file.size(), image, &hasAlpha));
    Rgba expected = source;
    // A 24-bit file has no alpha, so every fourth byte, starting at index 3, is expected as opaque
    // 255.
    if (c.bits == 24)
      for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.height, h);
    EXPECT_EQ(image.rgba, expected);
    EXPECT_EQ(hasAlpha, c.bits == 32);
  }
}

TEST(TgaDecode, RightToLeftRowsAreMirrored) {
  const Rgba source = TgaPixels(4, 2);
  std::vector<uint8_t> file = fixtures::EncodeTga(4, 2, source, 32, false, true);
  // Byte 17 is the TGA image descriptor; bit 0x10 marks right-to-left pixel order, so each row's
  // pixels must come out reversed.
  file[17] |= 0x10;
  RgbaImage image;
  ASSERT_TRUE(kit::testing::DecodeTga(file.data(), file.size(), image, nullptr));
  // Only the first row is compared: its pixel x must land at 3 - x.
  for (int x = 0; x < 4; ++x)
    EXPECT_TRUE(std::equal(source.begin() + 4 * x, source.begin() + 4 * x + 4, image.rgba.begin() + 4 * (3 - x)));
}

TEST(TgaDecode, BrokenOrUnsupportedFilesFailCleanly) {
  const Rgba source = TgaPixels(6, 3);
  std::vector<uint8_t> raw = fixtures::EncodeTga(6, 3, source, 32, false, false);
  std::vector<uint8_t> rle = fixtures::EncodeTga(6, 3, source, 24, true, false);
  // The bytes are taken by value, so each case gets a changed copy and raw stays as written;
  // nesting two calls changes two bytes.
  auto with = [](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> overlongRun = rle;
  // 0xFF is a run packet (high bit) of 127 + 1 = 128 pixels, followed by its one 24-bit pixel, put
  // before the first packet of a 6 x 3 image of 18 pixels.
  overlongRun.insert(overlongRun.begin() + 18, {0xFF, 1, 2, 3});  // a run of 128 where 18 pixels remain
  const Case cases[] = {
      {"shorter than the header", std::vector<uint8_t>(raw.begin(), raw.begin() + 10)},
      {"pixels cut short", std::vector<uint8_t>(raw.begin(), raw.end() - 1)},
      {"packets cut short", std::vector<uint8_t>(rle.begin(), rle.end() - 2)},
      {"run past the last pixel", overlongRun},
      {"colour-mapped image", with(raw, 2, 1)},
      {"16-bit pixels", with(raw, 16, 16)},
      {"zero width", with(with(raw, 12, 0), 13, 0)},
      {"id field past the end", with(raw, 0, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RgbaImage image;
    EXPECT_FALSE(kit::testing::DecodeTga(c.bytes.data(), c.bytes.size(), image, nullptr));
    EXPECT_TRUE(image.rgba.empty());
  }
}

}  // namespace
