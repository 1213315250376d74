// The runs of textured quads waiting to reach the renderer. Consecutive quads that share a texture, blend
// mode and scale mode go to SDL as one SDL_RenderGeometry call (headless, recorded as one: see
// kit/internal/render_ops.h); anything else that touches the renderer (a clear, a box, a gauge, a change
// of draw target, reading pixels, presenting, destroying the renderer or a texture) sends the runs first,
// so what reaches the screen is in call order exactly as if each quad were drawn alone. Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "kit/internal/render_ops.h"

namespace kit::detail {

class TextureObject;

// The runs waiting to be sent; draw_batch.cpp owns them, the inline functions below read them so that a quad
// joining a run costs no call. Runs are gathered with no renderer call between them and sent in order when
// anything else touches the renderer, so what SDL is told, and in which order, is the same as if each run
// were sent as it ended. Their vertices live in quadStorage, made once (160 KiB) so no frame allocates and
// never freed, so runs sent while the program's statics are torn down read no freed memory.
struct QuadRuns {
  SDL_Texture* texture = nullptr;  // the open run's (the last pending one); null when none is open
  uint64_t modes = 0;              // RunModes of the open run's quads
  int count = 0;                   // vertices in use, 4 per quad, at most kMaxQuadsPerRun quads
  // The session's renderer, taken by ReadyQuadRuns; null after DiscardTexturedQuads.
  SDL_Renderer* renderer = nullptr;
  // Pending runs, each at least one quad; the last one is open. (Not beside count: written back together
  // from registers, the two would be packed into a vector register for the whole of a sprite loop.)
  int runs = 0;
  bool software = false;   // that renderer is the software one, which may take a quad in pieces
  bool recording = false;  // that renderer's session records its drawing (fixed from DxInit to DxShutdown)
  long calls = 0;
};
extern QuadRuns quadRuns;
extern SDL_Vertex quadStorage[kMaxQuadsPerRun * 4];

// A pending run: the quads of the storage from vertex `first` up to the next run's first (the storage's
// count for the last). The owner stays alive until the run is sent, as its release sends the runs first.
struct PendingRun {
  TextureObject* owner;
  uint64_t modes;
  int first;
};
extern PendingRun pendingRuns[kMaxQuadsPerRun + 1];  // one more for the sender's end mark

// Takes the session's renderer for the runs when it changed; called before quads are added (the caller has
// checked there is a renderer).
void AdoptRenderer(SDL_Renderer* renderer);
inline void ReadyQuadRuns(SDL_Renderer* renderer) {
  if (renderer != quadRuns.renderer) AdoptRenderer(renderer);
}

// Sends the pending runs to the renderer, in order. Returns false (and logs the first failure of a session)
// when SDL refused one.
bool FlushTexturedQuads();
// EndTexturedQuad on the software renderer.
void EndSoftwareQuad();

// Adds quads to the runs as AddTexturedQuad says, for a loop adding many (DrawSprites): the bookkeeping of
// the runs is held in locals so it stays in registers. Save writes it back before the loop calls out to
// anything that may reach the runs (looking an image up may release one, and a released texture sends the
// runs), Load takes it again after, and the loop ends with Save.
class QuadAdder {
 public:
  QuadAdder() { Load(); }
  void Load() {
    texture_ = quadRuns.texture;
    modes_ = quadRuns.modes;
    count_ = quadRuns.count;
    runs_ = quadRuns.runs;
  }
  void Save() const {
    quadRuns.texture = texture_;
    quadRuns.modes = modes_;
    quadRuns.count = count_;
    quadRuns.runs = runs_;
  }
  // Sends the runs when the storage is full, so the next Add finds room; called before each Add, ahead of
  // the work for the quad, so that nothing made for it has to outlive a call.
  void MakeRoom() {
    if (__builtin_expect(count_ == kMaxQuadsPerRun * 4, 0)) {
      Save();
      FlushTexturedQuads();
      Load();
    }
  }
  [[gnu::always_inline]] SDL_Vertex* Add(TextureObject* owner, SDL_Texture* texture, uint64_t modes) {
    if (texture != texture_ || modes != modes_) {
      pendingRuns[runs_++] = PendingRun{owner, modes, count_};
      texture_ = texture;
      modes_ = modes;
    }
    SDL_Vertex* quad = quadStorage + count_;
    count_ += 4;
    return quad;
  }

 private:
  SDL_Texture* texture_;
  uint64_t modes_;
  int count_;
  int runs_;
};

// Adds a quad to the open run, or opens a run when its texture, blend mode or scale mode differs (modes is
// RunModes of the two), and returns its four vertices (corners top-left, top-right, bottom-right, bottom-left)
// for the caller to fill before anything else touches the runs. A run holds no reference to the texture
// object: a texture object sends the runs as it goes (TextureObject::Release), so deleting the image
// meanwhile is safe, and the caller holds it alive for the call. ReadyQuadRuns comes first, and the caller
// notes the drawing (NoteDrawing) before the frame is presented.
// texture is owner's SDL texture for the current renderer (never null).
inline SDL_Vertex* AddTexturedQuad(TextureObject* owner, SDL_Texture* texture, uint64_t modes) {
  QuadAdder runs;
  runs.MakeRoom();
  SDL_Vertex* quad = runs.Add(owner, texture, modes);
  runs.Save();
  return quad;
}

// Called once the quad AddTexturedQuad returned is filled: a quad the software renderer cannot draw whole
// (large and turned, or reaching past the target) leaves its run and is sent at once in clipped pieces.
inline void EndTexturedQuad() {
  // Only the software renderer cuts quads; others take every quad as written, with no copy made.
  if (quadRuns.software) EndSoftwareQuad();
}
// Drops the runs unsent and forgets the session's state (DxShutdown, before the renderer goes).
void DiscardTexturedQuads();
// Number of SDL_RenderGeometry calls the runs made since the last call to this (for benchmarks).
long TakeBatchCount();

}  // namespace kit::detail
