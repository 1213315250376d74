// The kit's blend modes in SDL terms. The parameter of DxSetBlendMode scales the source alpha (param/255)
// and the drawing brightness multiplies the source colour; both travel as the vertex colour.
//   0 none  1 alpha  2 additive  3 subtractive  4 multiply  8 multiply by the destination colour
//   9 multiply by the inverted destination colour  10 inverted source colour (the destination times
//   1 - source)  11 multiply with alpha  12 alpha, colour x4  13 additive, colour x4  14 source colour
//   (source times itself over the destination times 1 - source)  15 half additive.
#include "kit/internal/blend_modes.h"

#include <algorithm>

#include "kit/internal/render_core.h"

namespace kit::detail {
namespace {

// Source and destination colour factors, the destination's alpha kept; or the fallback where the renderer
// refuses the custom mode. The alpha channel shares the colour's operation (the OpenGL renderer takes no
// other): with factors 0 and 1 both addition and reverse subtraction leave the destination alpha as it is.
SDL_BlendMode Custom(SDL_BlendFactor src, SDL_BlendFactor dst, SDL_BlendOperation op, SDL_BlendMode fallback) {
  SDL_BlendMode mode = SDL_ComposeCustomBlendMode(src, dst, op, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, op);
  return BlendModeSupported(mode) ? mode : fallback;
}

}  // namespace

ResolvedBlend ResolveBlend(int mode, int param, int red, int green, int blue) {
  return ResolvedBlend{ResolveBlendMode(mode), BlendColor(mode, param, red, green, blue)};
}

SDL_BlendMode ResolveBlendMode(int mode) {
  switch (mode) {
    case 0: return SDL_BLENDMODE_NONE;
    case 1: return SDL_BLENDMODE_BLEND;
    case 2: return SDL_BLENDMODE_ADD;
    // Subtractive, 9 and 10: without custom modes (software renderer) the nearest is multiply, which
    // darkens the destination as they do.
    case 3:
      return Custom(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT, SDL_BLENDMODE_MOD);
    case 4:
    case 8: return SDL_BLENDMODE_MOD;  // source x destination colour, exact everywhere
    case 9:
      return Custom(SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD,
                    SDL_BLENDMODE_MOD);
    case 10:
      return Custom(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD,
                    SDL_BLENDMODE_MOD);
    // SDL's multiply keeps the destination where the source is transparent: dst x src + dst x (1 - a).
    case 11: return SDL_BLENDMODE_MUL;
    case 12: return SDL_BLENDMODE_BLEND;  // colour x4 in the vertex colour
    case 13: return SDL_BLENDMODE_ADD;
    // Without custom modes the nearest is alpha blending.
    case 14:
      return Custom(SDL_BLENDFACTOR_SRC_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD,
                    SDL_BLENDMODE_BLEND);
    case 15: return SDL_BLENDMODE_ADD;  // half the parameter in the vertex colour
    default: return SDL_BLENDMODE_BLEND;
  }
}

}  // namespace kit::detail
