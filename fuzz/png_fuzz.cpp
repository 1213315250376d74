// libFuzzer target: the PNG decoder over arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "kit/png_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kit::detail::DecodedImage image;
  bool hasAlpha = false;
  if (kit::detail::DecodePng(data, size, image, &hasAlpha) &&
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    __builtin_trap();
  return 0;
}
