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

Uint8 Clamp255(int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); }

}  // namespace

bool IsKitBlendMode(int mode) {
  return (mode >= 0 && mode <= 4) || (mode >= 8 && mode <= 15);
}

ResolvedBlend ResolveBlend(int mode, int param, int red, int green, int blue) {
  ResolvedBlend out;
  int scale = 1;
  int alpha = param;
  switch (mode) {
    case 0: out.mode = SDL_BLENDMODE_NONE; break;
    case 1: out.mode = SDL_BLENDMODE_BLEND; break;
    case 2: out.mode = SDL_BLENDMODE_ADD; break;
    // Subtractive, 9 and 10: without custom modes (software renderer) the nearest is multiply, which
    // darkens the destination as they do.
    case 3:
      out.mode = Custom(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT,
                        SDL_BLENDMODE_MOD);
      break;
    case 4:
    case 8: out.mode = SDL_BLENDMODE_MOD; break;  // source x destination colour, exact everywhere
    case 9:
      out.mode = Custom(SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD,
                        SDL_BLENDMODE_MOD);
      break;
    case 10:
      out.mode = Custom(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD,
                        SDL_BLENDMODE_MOD);
      break;
    // SDL's multiply keeps the destination where the source is transparent: dst x src + dst x (1 - a).
    case 11: out.mode = SDL_BLENDMODE_MUL; break;
    case 12: out.mode = SDL_BLENDMODE_BLEND; scale = 4; break;
    case 13: out.mode = SDL_BLENDMODE_ADD; scale = 4; break;
    // Without custom modes the nearest is alpha blending.
    case 14:
      out.mode = Custom(SDL_BLENDFACTOR_SRC_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD,
                        SDL_BLENDMODE_BLEND);
      break;
    case 15: out.mode = SDL_BLENDMODE_ADD; alpha = param / 2; break;
    default: out.mode = SDL_BLENDMODE_BLEND; break;
  }
  // Colour x4 saturates at 255: exact up to brightness 64, where x4 is the whole range.
  out.color = SDL_Color{Clamp255(red * scale), Clamp255(green * scale), Clamp255(blue * scale), Clamp255(alpha)};
  return out;
}

}  // namespace kit::detail
