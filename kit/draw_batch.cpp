// The pending run of textured quads, sent as one renderer operation; see kit/internal/draw_batch.h.
#include "kit/internal/draw_batch.h"

#include <algorithm>
#include <memory>

#include "kit/internal/frame_recording.h"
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

// Sends the run (count above 0) and empties it; false when SDL refused it. Inlined into both callers, so a
// run that a quad of another texture ends is sent with no further call layer before SDL's when drawing is not
// recorded.
[[gnu::always_inline]] inline bool SendRun(QuadRun& run) {
  bool ok = run.renderer != nullptr;
  if (ok) {
    NoteDrawing();
    ok = run.recording ? DrawQuadRun(run.renderer, run.owner->Hold(), run.blend, run.scale, run.vertices, run.count)
                       : SendQuadRun(run.renderer, *run.owner->Hold(), run.blend, run.scale, run.vertices, run.count);
    ++run.calls;
  }
  if (!ok) ReportDrawingFailure();
  run.count = 0;
  run.texture = nullptr;
  run.owner = nullptr;
  return ok;
}

}  // namespace

bool FlushTexturedQuads() {
  QuadRun& run = quadRun;
  return run.count == 0 || SendRun(run);
}

SDL_Vertex* StartTexturedRun(TextureObject* owner, SDL_Texture* texture, SDL_BlendMode blend, SDL_ScaleMode scale) {
  QuadRun& run = quadRun;
  if (run.count != 0) SendRun(run);
  if (!run.vertices) {
    if (!storage.vertices) storage.vertices.reset(new SDL_Vertex[kMaxQuadsPerRun * 4]);
    run.vertices = storage.vertices.get();
  }
  run.owner = owner;
  run.texture = texture;
  run.blend = blend;
  run.scale = scale;
  SDL_Renderer* renderer = TheRenderer();
  if (renderer != run.renderer) {
    run.renderer = renderer;
    run.software = IsSoftwareRenderer(renderer);
    run.recording = FrameRecordingOn();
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
  quadRun.renderer = nullptr;
  ResetDrawingFailure();
  ResetSoftwarePieces();
}

long TakeBatchCount() {
  const long calls = quadRun.calls;
  quadRun.calls = 0;
  return calls;
}

}  // namespace kit::detail
