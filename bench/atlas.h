// The sprite atlas the drawing benchmarks draw from.
#pragma once

#include <cstdint>

#include "kit/testing/images.h"

namespace bench {

// A 128x128 atlas of 16 cells of 32x32 with soft alpha; `tint` shifts the red channel so several atlases
// differ. Needs a kit session (the image handle is made at once).
inline int MakeAtlas(int tint = 0) {
  kit::testing::RgbaImage atlas;
  atlas.width = atlas.height = 128;
  atlas.rgba.resize(128 * 128 * 4);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      uint8_t* p = &atlas.rgba[(y * 128 + x) * 4];
      p[0] = static_cast<uint8_t>(x * 2 + tint * 40);
      p[1] = static_cast<uint8_t>(y * 2);
      p[2] = static_cast<uint8_t>((x ^ y) * 8);
      p[3] = static_cast<uint8_t>(128 + (x + y) % 128);
    }
  return kit::testing::MakeImage(atlas);
}

}  // namespace bench
