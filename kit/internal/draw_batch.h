// The run of textured quads waiting to reach the renderer. Consecutive quads that share a texture, blend
// mode and scale mode go to SDL as one SDL_RenderGeometry call (headless, recorded as one: see
// kit/internal/render_ops.h); anything else that touches the renderer (a clear, a box, a gauge, a change
// of draw target, reading pixels, presenting, destroying the renderer) flushes the run first, so what
// reaches the screen is in call order exactly as if each quad were drawn alone. Main thread only.
#pragma once

#include <SDL.h>

#include "kit/internal/render_ops.h"

namespace kit::detail {

class TextureObject;

// The run being gathered; draw_batch.cpp owns it (and the storage `vertices` points into), the inline
// functions below read it so that a quad joining the run costs no call.
struct QuadRun {
  TextureObject* owner = nullptr;  // alive until the run is sent: its release sends the run first
  SDL_Texture* texture = nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  SDL_Renderer* renderer = nullptr;  // the session's, asked when a run starts; null after DiscardTexturedQuads
  bool software = false;  // that renderer is the software one, which may take a quad in pieces
  bool recording = false;  // that renderer's session records its drawing (fixed from DxInit to DxShutdown)
  SDL_Vertex* vertices = nullptr;  // 4 per quad, room for kMaxQuadsPerRun; count of them in use
  int count = 0;
  long calls = 0;
};
extern QuadRun quadRun;

// AddTexturedQuad when the quad starts a run: the run so far is sent first.
SDL_Vertex* StartTexturedRun(TextureObject* owner, SDL_Texture* texture, SDL_BlendMode blend, SDL_ScaleMode scale);
// EndTexturedQuad on the software renderer.
void EndSoftwareQuad();

// Adds a quad to the run, flushing the run first when its texture, blend mode or scale mode differs, and
// returns its four vertices (corners top-left, top-right, bottom-right, bottom-left) for the caller to fill
// before anything else touches the run. The run holds no reference to the texture object: a texture object
// flushes the run as it goes (TextureObject::Release), so deleting the image meanwhile is safe, and the
// caller holds it alive for the call.
// texture is owner's SDL texture for the current renderer (never null).
inline SDL_Vertex* AddTexturedQuad(TextureObject* owner, SDL_Texture* texture, SDL_BlendMode blend,
                                   SDL_ScaleMode scale) {
  QuadRun& run = quadRun;
  if (texture != run.texture || blend != run.blend || scale != run.scale || run.count == kMaxQuadsPerRun * 4)
    return StartTexturedRun(owner, texture, blend, scale);
  SDL_Vertex* quad = run.vertices + run.count;
  run.count += 4;
  return quad;
}
// Called once the quad AddTexturedQuad returned is filled: a quad the software renderer cannot draw whole
// (large and turned, or reaching past the target) leaves the run and is sent at once in clipped pieces.
inline void EndTexturedQuad() {
  // Only the software renderer cuts quads; others take every quad as written, with no copy made.
  if (quadRun.software) EndSoftwareQuad();
}
// Sends the run to the renderer. Returns false (and logs the first failure of a session) when SDL refused it.
bool FlushTexturedQuads();
// Drops the run unsent and forgets the session's state (DxShutdown, before the renderer goes).
void DiscardTexturedQuads();
// Number of SDL_RenderGeometry calls the runs made since the last call to this (for benchmarks).
long TakeBatchCount();

}  // namespace kit::detail
