// Image files as the kit loads them: PNG known by its signature, anything else tried as TGA (which has
// none); pixels of an image without alpha that match the colour key become fully transparent.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/internal/image_store.h"

namespace kit::detail {

// colorKey is 0x00RRGGBB. False on any error, with out emptied.
bool DecodeImageData(const uint8_t* data, size_t size, uint32_t colorKey, DecodedImage& out);

}  // namespace kit::detail
