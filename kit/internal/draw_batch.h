// The run of textured quads waiting to reach the renderer. Consecutive quads that share a texture, blend
// mode and scale mode go to SDL as one SDL_RenderGeometry call (headless, recorded as one: see
// kit/internal/render_ops.h); anything else that touches the renderer (a clear, a box, a gauge, a change
// of draw target, reading pixels, presenting, destroying the renderer) flushes the run first, so what
// reaches the screen is in call order exactly as if each quad were drawn alone. Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "kit/internal/render_ops.h"

namespace kit::detail {

class TextureObject;

// The texture blend and scale modes of a run as one value, compared at once: the blend mode's bits, and the
// scale mode above them.
inline uint64_t RunModes(SDL_BlendMode blend, SDL_ScaleMode scale) {
  return static_cast<uint32_t>(blend) | static_cast<uint64_t>(scale) << 32;
}
inline SDL_BlendMode RunBlend(uint64_t modes) { return static_cast<SDL_BlendMode>(static_cast<uint32_t>(modes)); }
inline SDL_ScaleMode RunScale(uint64_t modes) { return static_cast<SDL_ScaleMode>(modes >> 32); }

// The run being gathered; draw_batch.cpp owns it, the inline functions below read it so that a quad joining
// the run costs no call. Its vertices live in quadStorage, made once (160 KiB) so no frame allocates and never
// freed, so a run sent while the program's statics are torn down reads no freed memory.
struct QuadRun {
  SDL_Texture* texture = nullptr;
  uint64_t modes = 0;  // RunModes of the run's quads
  int count = 0;       // vertices in use, 4 per quad, at most kMaxQuadsPerRun quads
  TextureObject* owner = nullptr;  // alive until the run is sent: its release sends the run first
  // The session's renderer, taken by ReadyQuadRuns; null after DiscardTexturedQuads.
  SDL_Renderer* renderer = nullptr;
  bool software = false;   // that renderer is the software one, which may take a quad in pieces
  bool recording = false;  // that renderer's session records its drawing (fixed from DxInit to DxShutdown)
  long calls = 0;
};
extern QuadRun quadRun;
extern SDL_Vertex quadStorage[kMaxQuadsPerRun * 4];

// Takes the session's renderer for the runs when it changed; called before quads are added (the caller has
// checked there is a renderer).
void AdoptRenderer(SDL_Renderer* renderer);
inline void ReadyQuadRuns(SDL_Renderer* renderer) {
  if (renderer != quadRun.renderer) AdoptRenderer(renderer);
}

// AddTexturedQuad when the quad starts a run: the run so far is sent, and the new one starts the storage.
void StartTexturedRun(TextureObject* owner, SDL_Texture* texture, uint64_t modes);
// EndTexturedQuad on the software renderer.
void EndSoftwareQuad();

// Adds a quad to the run, flushing the run first when its texture, blend mode or scale mode differs (modes is
// RunModes of the two), and returns its four vertices (corners top-left, top-right, bottom-right, bottom-left)
// for the caller to fill before anything else touches the run. The run holds no reference to the texture
// object: a texture object flushes the run as it goes (TextureObject::Release), so deleting the image
// meanwhile is safe, and the caller holds it alive for the call. ReadyQuadRuns comes first, and the caller
// notes the drawing (NoteDrawing) before the frame is presented.
// texture is owner's SDL texture for the current renderer (never null).
inline SDL_Vertex* AddTexturedQuad(TextureObject* owner, SDL_Texture* texture, uint64_t modes) {
  QuadRun& run = quadRun;
  if (texture != run.texture || modes != run.modes || run.count == kMaxQuadsPerRun * 4) {
    StartTexturedRun(owner, texture, modes);
    return quadStorage;
  }
  SDL_Vertex* quad = quadStorage + run.count;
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
