// PNG decoding through libpng into 8-bit RGBA: palette, grey, 16-bit, interlaced and tRNS all end as RGBA.
// A pure function over bytes, shared by the image loader, the fuzz target and the benchmark.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/internal/image_store.h"

namespace kit::detail {

// True when the bytes start with the PNG signature.
bool IsPngData(const uint8_t* data, size_t size);

// The width and height in the IHDR chunk a PNG file starts with, from the file's first 24 bytes or more, as
// the header says them (unchecked against any limit); false when the bytes hold no PNG signature and IHDR.
bool ReadPngSize(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height);

// Decodes a whole PNG file held in memory, IHDR first as the standard has it. 16-bit samples are scaled to 8
// bits with rounding.
// hasAlpha (may be null) tells whether the file carried transparency (an alpha channel or tRNS).
// False, with out emptied, on any error; never reads outside [data, data + size).
bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out, bool* hasAlpha);

}  // namespace kit::detail
