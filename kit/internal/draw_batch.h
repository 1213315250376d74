// The run of textured quads waiting to reach the renderer. Consecutive quads that share a texture, blend
// mode and scale mode go to SDL as one SDL_RenderGeometry call (headless, recorded as one: see
// kit/internal/render_ops.h); anything else that touches the renderer (a clear, a box, a gauge, a change
// of draw target, reading pixels, presenting, destroying the renderer) flushes the run first, so what
// reaches the screen is in call order exactly as if each quad were drawn alone. Main thread only.
#pragma once

#include <SDL.h>

#include <memory>

namespace kit::detail {

class TextureObject;

// Adds a quad to the run, flushing the run first when its texture, blend mode or scale mode differs, and
// returns its four vertices (corners top-left, top-right, bottom-right, bottom-left) for the caller to fill
// before anything else touches the run. The run keeps the texture object alive until it is flushed, so
// deleting the image meanwhile is safe.
// texture is owner's SDL texture for the current renderer (never null).
SDL_Vertex* AddTexturedQuad(const std::shared_ptr<TextureObject>& owner, SDL_Texture* texture, SDL_BlendMode blend,
                            SDL_ScaleMode scale);
// Called once the quad AddTexturedQuad returned is filled: a quad the software renderer cannot draw whole
// (large and turned, or reaching past the target) leaves the run and is sent at once in clipped pieces.
void EndTexturedQuad();
// Sends the run to the renderer. Returns false (and logs the first failure of a session) when SDL refused it.
bool FlushTexturedQuads();
// Drops the run unsent and forgets the session's state (DxShutdown, before the renderer goes).
void DiscardTexturedQuads();
// Number of SDL_RenderGeometry calls the runs made since the last call to this (for benchmarks).
long TakeBatchCount();

}  // namespace kit::detail
