// Kit blend modes (DxSetBlendMode) resolved to an SDL blend mode and a vertex colour.
#pragma once

#include <SDL.h>

#include <algorithm>

namespace kit::detail {

struct ResolvedBlend {
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_Color color{255, 255, 255, 255};  // brightness (scaled as the mode says) and param as alpha
};

// 0..4 and 8..15, as a mask of the sixteen values.
inline bool IsKitBlendMode(int mode) { return static_cast<unsigned>(mode) < 16 && (0xFF1Fu >> mode & 1u) != 0; }
// A mode that needs a custom SDL blend mode the renderer refuses falls back to the nearest built-in one.
ResolvedBlend ResolveBlend(int mode, int param, int red, int green, int blue);
// The SDL half of ResolveBlend: it depends on the mode and the renderer only.
SDL_BlendMode ResolveBlendMode(int mode);

// The vertex colour half of ResolveBlend: brightness, x4 for modes 12 and 13 (saturating at 255: exact up to
// brightness 64, where x4 is the whole range), and the parameter as alpha, halved for mode 15. Inline: every
// sprite works it out.
inline SDL_Color BlendColor(int mode, int param, int red, int green, int blue) {
  const int scale = mode == 12 || mode == 13 ? 4 : 1;
  const int alpha = mode == 15 ? param / 2 : param;
  const auto clamp255 = [](int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); };
  return SDL_Color{clamp255(red * scale), clamp255(green * scale), clamp255(blue * scale), clamp255(alpha)};
}

}  // namespace kit::detail
