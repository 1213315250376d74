// The pending run of textured quads, sent as one renderer operation; see kit/internal/draw_batch.h.
#include "kit/internal/draw_batch.h"

#include <algorithm>

#include "kit/internal/frame_recording.h"
#include "kit/internal/image_object.h"
#include "kit/internal/render_core.h"
#include "kit/internal/render_ops.h"
#include "kit/internal/software_quads.h"

namespace kit::detail {

QuadRun quadRun;
SDL_Vertex quadStorage[kMaxQuadsPerRun * 4];

namespace {

// Torn down with the program's statics, it drops the pending run unsent (nothing is presented any more), so
// a texture released after it finds no run to send.
struct RunTeardown {
  ~RunTeardown() { quadRun = QuadRun(); }
};
RunTeardown teardown;

// Sends the run (count above 0) and empties it; false when SDL refused it. Inlined into both callers, so a
// run that a quad of another texture ends is sent with no further call layer before SDL's when drawing is not
// recorded.
[[gnu::always_inline]] inline bool SendRun(QuadRun& run) {
  bool ok = run.renderer != nullptr;
  if (ok) {
    const SDL_BlendMode blend = RunBlend(run.modes);
    const SDL_ScaleMode scale = RunScale(run.modes);
    ok = run.recording ? DrawQuadRun(run.renderer, run.owner->Hold(), blend, scale, quadStorage, run.count)
                       : SendQuadRun(run.renderer, *run.owner->Hold(), blend, scale, quadStorage, run.count);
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
  if (run.count != 0) return SendRun(run);
  // An emptied run (its quad taken out in pieces) forgets its texture, which may go before the next quad.
  run.texture = nullptr;
  run.owner = nullptr;
  return true;
}

void AdoptRenderer(SDL_Renderer* renderer) {
  FlushTexturedQuads();
  quadRun.renderer = renderer;
  quadRun.software = IsSoftwareRenderer(renderer);
  quadRun.recording = FrameRecordingOn();
}

SDL_Vertex* StartTexturedRun(TextureObject* owner, SDL_Texture* texture, uint64_t modes) {
  QuadRun& run = quadRun;
  if (run.count != 0) SendRun(run);
  run.owner = owner;
  run.texture = texture;
  run.modes = modes;
  run.count = 4;
  return quadStorage;
}

void EndSoftwareQuad() {
  QuadRun& run = quadRun;
  if (run.count < 4) return;
  SDL_Vertex corners[4];
  std::copy_n(quadStorage + run.count - 4, 4, corners);
  if (!NeedsSoftwarePieces(TheRenderer(), TargetView(), corners)) return;
  // Taken out of the run: the quads before it go first, so the call order holds.
  run.count -= 4;
  TextureObject* const owner = run.owner;  // the caller's quad's: alive while its pieces are sent
  const uint64_t modes = run.modes;
  FlushTexturedQuads();
  NoteDrawing();
  ++run.calls;
  if (!DrawPieces(owner->Hold(), RunBlend(modes), RunScale(modes), corners)) ReportDrawingFailure();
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
