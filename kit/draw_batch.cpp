// The pending run of textured quads, sent as one renderer operation; see kit/internal/draw_batch.h.
#include "kit/internal/draw_batch.h"

#include <algorithm>
#include <memory>

#include "kit/internal/image_object.h"
#include "kit/internal/render_core.h"
#include "kit/internal/render_ops.h"
#include "kit/internal/software_quads.h"

namespace kit::detail {

QuadRun quadRun;

namespace {

// The run's vertices, made once (160 KiB) so no frame allocates. Torn down with the program's statics, it
// drops the pending run unsent (nothing is presented any more), so a texture released after it finds no run
// to send from storage already freed.
struct RunStorage {
  std::unique_ptr<SDL_Vertex[]> vertices;
  ~RunStorage() { quadRun = QuadRun(); }
};
RunStorage storage;

SDL_Renderer* softwareChecked = nullptr;  // the renderer quadRun.software was asked of

}  // namespace

bool FlushTexturedQuads() {
  QuadRun& run = quadRun;
  if (run.count == 0) return true;
  bool ok = TheRenderer() != nullptr;
  if (ok) {
    NoteDrawing();
    ok = DrawQuadRun(run.owner->Hold(), run.blend, run.scale, run.vertices, run.count);
    ++run.calls;
  }
  if (!ok) ReportDrawingFailure();
  run.count = 0;
  run.texture = nullptr;
  run.owner = nullptr;
  return ok;
}

SDL_Vertex* StartTexturedRun(TextureObject* owner, SDL_Texture* texture, SDL_BlendMode blend, SDL_ScaleMode scale) {
  FlushTexturedQuads();
  QuadRun& run = quadRun;
  if (!storage.vertices) storage.vertices.reset(new SDL_Vertex[kMaxQuadsPerRun * 4]);
  run.vertices = storage.vertices.get();
  run.owner = owner;
  run.texture = texture;
  run.blend = blend;
  run.scale = scale;
  SDL_Renderer* renderer = TheRenderer();
  if (renderer != softwareChecked) {
    softwareChecked = renderer;
    run.software = IsSoftwareRenderer(renderer);
  }
  run.count = 4;
  return run.vertices;
}

void EndSoftwareQuad() {
  QuadRun& run = quadRun;
  if (run.count < 4) return;
  SDL_Vertex corners[4];
  std::copy_n(run.vertices + run.count - 4, 4, corners);
  if (!NeedsSoftwarePieces(TheRenderer(), TargetView(), corners)) return;
  // Taken out of the run: the quads before it go first, so the call order holds.
  run.count -= 4;
  TextureObject* const owner = run.owner;  // the caller's quad's: alive while its pieces are sent
  const SDL_BlendMode blend = run.blend;
  const SDL_ScaleMode scale = run.scale;
  FlushTexturedQuads();
  NoteDrawing();
  ++run.calls;
  if (!DrawPieces(owner->Hold(), blend, scale, corners)) ReportDrawingFailure();
}

void DiscardTexturedQuads() {
  quadRun.count = 0;
  quadRun.texture = nullptr;
  quadRun.owner = nullptr;
  softwareChecked = nullptr;
  ResetDrawingFailure();
  ResetSoftwarePieces();
}

long TakeBatchCount() {
  const long calls = quadRun.calls;
  quadRun.calls = 0;
  return calls;
}

}  // namespace kit::detail
