// Kit blend modes (DxSetBlendMode) resolved to an SDL blend mode and a vertex colour.
#pragma once

#include <SDL.h>

namespace kit::detail {

struct ResolvedBlend {
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_Color color{255, 255, 255, 255};  // brightness (scaled as the mode says) and param as alpha
};

bool IsKitBlendMode(int mode);
// A mode that needs a custom SDL blend mode the renderer refuses falls back to the nearest built-in one.
ResolvedBlend ResolveBlend(int mode, int param, int red, int green, int blue);

}  // namespace kit::detail
