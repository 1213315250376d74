// The image seams of kit/testing/images.h over the kit's image store and decoders.
#include "kit/testing/images.h"

#include "kit/internal/image_decode.h"
#include "kit/internal/image_store.h"
#include "kit/internal/png_decode.h"
#include "kit/internal/tga_decode.h"

namespace kit::testing {

// Forwards to the kit's image store, so handles made here live in the same table as loaded images.
int MakeImage(const RgbaImage& pixels) { return detail::CreateImageFromPixels(pixels); }

// These forward straight to the decoders the loader runs, so tests and fuzzers exercise the same
// code.
bool DecodePng(const uint8_t* data, size_t size, RgbaImage& out, bool* hasAlpha) {
  return detail::DecodePng(data, size, out, hasAlpha);
}

bool DecodeTga(const uint8_t* data, size_t size, RgbaImage& out, bool* hasAlpha) {
  return detail::DecodeTga(data, size, out, hasAlpha);
}

// Same decode path as the loader, colour key included.
bool DecodeImageFile(const uint8_t* data, size_t size, uint32_t colorKey, RgbaImage& out) {
  return detail::DecodeImageData(data, size, colorKey, out);
}

bool ReadImageHeaderSize(const uint8_t* data, size_t size, int* width, int* height) {
  return detail::ReadImageHeaderSize(data, size, width, height);
}

}  // namespace kit::testing
