// Turned quads on SDL's software renderer. Its textured triangles (SDL 2.26) compute each pixel's texel in
// 32-bit integers from the triangle's area, which overflows for large triangles: it then reads before or
// after the texture, drawing stray pixels and now and then crashing. A turned quad that is large or reaches
// past the target is therefore sent in pieces of at most kSoftwarePieceSize pixels a side, each clipped to
// the target. Axis-aligned quads take SDL's rectangle path, which is sound, and are left alone. Main thread
// only.
#pragma once

#include <SDL.h>

namespace kit::detail {

inline constexpr float kSoftwarePieceSize = 256.0f;

// True for SDL's software renderer (checked once per renderer).
bool IsSoftwareRenderer(SDL_Renderer* renderer);
// True when the renderer is the software one and the quad must be sent in pieces, drawn into a target of
// the size view gives (TargetView in kit/internal/render_ops.h).
bool NeedsSoftwarePieces(SDL_Renderer* renderer, const SDL_FRect& view, const SDL_Vertex (&corners)[4]);
// The size of the renderer's current draw target (its viewport), x and y 0.
SDL_FRect RendererView(SDL_Renderer* renderer);
// Sends the quad at once as clipped pieces in one SDL_RenderGeometry call. False when SDL refused it.
bool SendSoftwarePieces(SDL_Renderer* renderer, SDL_Texture* texture, SDL_BlendMode blend, SDL_ScaleMode scale,
                        const SDL_Vertex (&corners)[4]);
// Forgets the renderer checked last (at the end of a session: the next may reuse its address).
void ResetSoftwarePieces();

}  // namespace kit::detail
