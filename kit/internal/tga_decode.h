// TGA decoding of our own into 8-bit RGBA: true-colour images, uncompressed (type 2) or run-length
// encoded (type 10), 24 or 32 bits per pixel, stored bottom-up or top-down (and either column order).
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/internal/image_store.h"

namespace kit::detail {

// The width and height of a TGA header (the file's first 18 bytes) of a kind DecodeTga reads, as the header
// says them; false for a short header or any other kind.
bool ReadTgaSize(const uint8_t* data, size_t size, int* width, int* height);

// Decodes a whole TGA file held in memory. hasAlpha (may be null) is true for 32-bit images.
// False, with out emptied, on any error or unsupported kind; never reads outside [data, data + size).
bool DecodeTga(const uint8_t* data, size_t size, DecodedImage& out, bool* hasAlpha);

}  // namespace kit::detail
