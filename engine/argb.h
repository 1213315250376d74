// 32-bit ARGB colour words as the draw queue takes them: four channels packed, and white at an alpha.
#pragma once

#include <algorithm>
#include <cstdint>

// a, r, g, b into one ARGB word, each channel by its low eight bits (so 256 gives 0 and -5 gives 251).
constexpr uint32_t PackArgb(int a, int r, int g, int b) {
  return (uint32_t(a) & 0xFFu) << 24 | (uint32_t(r) & 0xFFu) << 16 | (uint32_t(g) & 0xFFu) << 8 | (uint32_t(b) & 0xFFu);
}

// White at an alpha clamped into 0..255: a fade counter that overshoots stays opaque or clear rather than
// wrapping.
constexpr uint32_t WhiteWithAlpha(int alpha) { return uint32_t(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFFu; }
