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

// Sends the first count vertices of the storage as one run of the owner's texture in the given modes; false
// when SDL refused it. Called with the run's state already moved on, so a run that a quad of another texture
// ends is sent by a tail call.
[[gnu::noinline]] bool SendQuads(TextureObject* owner, uint64_t modes, int count) {
  QuadRun& run = quadRun;
  bool ok = run.renderer != nullptr;
  if (ok) {
    const SDL_BlendMode blend = RunBlend(modes);
    const SDL_ScaleMode scale = RunScale(modes);
    if (run.recording)
      RecordQuadRun(owner->Hold(), blend, scale, quadStorage, count);
    else
      ok = SendQuadRun(run.renderer, *owner->Hold(), blend, scale, quadStorage, count);
    ++run.calls;
  }
  if (!ok) ReportDrawingFailure();
  return ok;
}

}  // namespace

bool FlushTexturedQuads() {
  QuadRun& run = quadRun;
  const bool ok = run.count == 0 || SendQuads(run.owner, run.modes, run.count);
  // An emptied run (its quad taken out in pieces) forgets its texture too, which may go before the next quad.
  run.count = 0;
  run.texture = nullptr;
  run.owner = nullptr;
  return ok;
}

void AdoptRenderer(SDL_Renderer* renderer) {
  FlushTexturedQuads();
  quadRun.renderer = renderer;
  quadRun.software = IsSoftwareRenderer(renderer);
  quadRun.recording = FrameRecordingOn();
}

void StartTexturedRun(TextureObject* owner, SDL_Texture* texture, uint64_t modes) {
  QuadRun& run = quadRun;
  TextureObject* const sentOwner = run.owner;
  const uint64_t sentModes = run.modes;
  const int sentCount = run.count;
  run.owner = owner;
  run.texture = texture;
  run.modes = modes;
  run.count = 4;
  if (sentCount != 0) SendQuads(sentOwner, sentModes, sentCount);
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
