// Bounds every image decoder applies before allocating, so a hostile header cannot ask for gigabytes.
#pragma once

#include <cstddef>

namespace kit::detail {

inline constexpr int kMaxImageSide = 16384;
// 32 M pixels: 128 MiB of RGBA, far above any sheet the game draws.
inline constexpr size_t kMaxImagePixels = size_t(1) << 25;

inline bool ImageSizeAllowed(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         static_cast<size_t>(width) * static_cast<size_t>(height) <= kMaxImagePixels;
}

}  // namespace kit::detail
