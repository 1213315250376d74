// The image seams of kit/testing/images.h over the kit's image store and decoders.
#include "kit/testing/images.h"

#include <utility>

#include "kit/internal/image_decode.h"
#include "kit/internal/image_store.h"
#include "kit/internal/png_decode.h"
#include "kit/internal/tga_decode.h"

namespace kit::testing {
namespace {

// The decoder's result handed over without copying the pixels.
bool Hand(bool ok, detail::DecodedImage& decoded, RgbaImage& out) {
  out.width = decoded.width;
  out.height = decoded.height;
  out.rgba = std::move(decoded.rgba);
  return ok;
}

}  // namespace

int MakeImage(const RgbaImage& pixels) {
  detail::DecodedImage image;
  image.width = pixels.width;
  image.height = pixels.height;
  image.rgba = pixels.rgba;
  return detail::CreateImageFromPixels(image);
}

bool DecodePng(const uint8_t* data, size_t size, RgbaImage& out, bool* hasAlpha) {
  detail::DecodedImage decoded;
  return Hand(detail::DecodePng(data, size, decoded, hasAlpha), decoded, out);
}

bool DecodeTga(const uint8_t* data, size_t size, RgbaImage& out, bool* hasAlpha) {
  detail::DecodedImage decoded;
  return Hand(detail::DecodeTga(data, size, decoded, hasAlpha), decoded, out);
}

bool DecodeImageFile(const uint8_t* data, size_t size, uint32_t colorKey, RgbaImage& out) {
  detail::DecodedImage decoded;
  return Hand(detail::DecodeImageData(data, size, colorKey, decoded), decoded, out);
}

}  // namespace kit::testing
