// 32-bit ARGB colour words as the draw queue takes them: four channels packed, and a colour at an alpha.
#pragma once

#include <algorithm>
#include <cstdint>

// a, r, g, b into one ARGB word, each channel by its low eight bits (so 256 gives 0 and -5 gives 251).
constexpr uint32_t PackArgb(int a, int r, int g, int b) {
  return (uint32_t(a) & 0xFFu) << 24 | (uint32_t(r) & 0xFFu) << 16 | (uint32_t(g) & 0xFFu) << 8 | (uint32_t(b) & 0xFFu);
}

// An RGB word under an alpha, each by its low bits as PackArgb takes channels: the alpha's low eight, the
// word's low 24 (so alpha 256 gives 0). A fade that may overshoot clamps its alpha first.
constexpr uint32_t WithAlpha(int alpha, uint32_t rgb) { return (uint32_t(alpha) & 0xFFu) << 24 | (rgb & 0xFFFFFFu); }

// White at an alpha clamped into 0..255: a fade counter that overshoots stays opaque or clear rather than
// wrapping.
constexpr uint32_t WhiteWithAlpha(int alpha) { return WithAlpha(std::clamp(alpha, 0, 255), 0xFFFFFFu); }
