// libFuzzer target: the PNG decoder over arbitrary bytes, and the header read that weighs a load before it:
// whatever decodes has the size its header gives.
#include <cstddef>
#include <cstdint>

#include "kit/testing/images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kit::testing::RgbaImage image;
  bool hasAlpha = false;
  if (!kit::testing::DecodePng(data, size, image, &hasAlpha)) return 0;
  if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) __builtin_trap();
  int width = 0, height = 0;
  if (!kit::testing::ReadImageHeaderSize(data, size, &width, &height) || width != image.width ||
      height != image.height)
    __builtin_trap();
  return 0;
}
