// Test seam of the kit's images: an image handle made from pixels, and the image decoders over bytes in
// memory (for tests, the fuzz targets and the benchmarks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit::testing {

/// 8-bit RGBA, rows top-down, width x height x 4 bytes.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

/// A ready image handle with these pixels (main thread); -1 when the size is empty or rgba does not hold
/// width x height x 4 bytes.
int MakeImage(const RgbaImage& pixels);

/// The decoders the image loader uses, over a whole file in memory. False, with out emptied, on any error.
/// hasAlpha (may be null) tells whether the file carried transparency.
bool DecodePng(const uint8_t* data, size_t size, RgbaImage& out, bool* hasAlpha);
bool DecodeTga(const uint8_t* data, size_t size, RgbaImage& out, bool* hasAlpha);
/// As the loader decodes a file: PNG by signature, else TGA, then the colour key (0x00RRGGBB) applied to
/// images without alpha.
bool DecodeImageFile(const uint8_t* data, size_t size, uint32_t colorKey, RgbaImage& out);
/// The size DecodeImageFile would give a file starting with these bytes, from its header alone, as
/// kit::ReadImageFileSize reads it; false where the decode fails on the header already.
bool ReadImageHeaderSize(const uint8_t* data, size_t size, int* width, int* height);

}  // namespace kit::testing
