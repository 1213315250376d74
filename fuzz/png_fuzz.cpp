// libFuzzer target: the PNG decoder over arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "kit/testing/images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kit::testing::RgbaImage image;
  bool hasAlpha = false;
  if (kit::testing::DecodePng(data, size, image, &hasAlpha) &&
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    __builtin_trap();
  return 0;
}
