// Image files as the kit loads them: PNG known by its signature, anything else tried as TGA (which has
// none); pixels of an image without alpha that match the colour key become fully transparent.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/internal/image_store.h"

namespace kit::detail {

// colorKey is 0x00RRGGBB. False on any error, with out emptied.
bool DecodeImageData(const uint8_t* data, size_t size, uint32_t colorKey, DecodedImage& out);

// The leading bytes of an image file that hold its size: a PNG's signature and IHDR up to its height, which
// cover a TGA header too.
inline constexpr size_t kImageHeaderBytes = 24;
// The size DecodeImageData would give the file starting with these bytes, read from its header alone: true
// for a PNG's IHDR or a TGA header of a kind the decoder reads, with a size inside the decoders' limits.
// False where the decode would fail on the header already.
bool ReadImageHeaderSize(const uint8_t* data, size_t size, int* width, int* height);

}  // namespace kit::detail
