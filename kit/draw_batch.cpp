// The pending runs of textured quads, each sent as one renderer operation; see kit/internal/draw_batch.h.
#include "kit/internal/draw_batch.h"

#include <algorithm>

#include "kit/internal/frame_recording.h"
#include "kit/internal/image_object.h"
#include "kit/internal/render_core.h"
#include "kit/internal/render_ops.h"
#include "kit/internal/software_quads.h"

namespace kit::detail {

QuadRuns quadRuns;
SDL_Vertex quadStorage[kMaxQuadsPerRun * 4];
PendingRun pendingRuns[kMaxQuadsPerRun + 1];

namespace {

// Torn down with the program's statics, it drops the pending runs unsent (nothing is presented any more), so
// a texture released after it finds no run to send.
struct RunTeardown {
  ~RunTeardown() { quadRuns = QuadRuns(); }
};
RunTeardown teardown;

// Forgets the pending runs (their storage is overwritten by the next ones), and with them the open run.
void EmptyRuns() {
  quadRuns.runs = 0;
  quadRuns.count = 0;
  quadRuns.texture = nullptr;
}

// Sends (or records) the first `runs` pending runs, whose quads fill the storage up to vertex `count`; false
// when SDL refused one.
// The storage's count stands after the last run as the first of one more, which ends it.
template <bool kRecording>
bool SendRuns(SDL_Renderer* renderer, int runs, int count) {
  pendingRuns[runs].first = count;
  int refused = 0;
  for (const PendingRun *run = pendingRuns, *end = pendingRuns + runs; run != end; ++run) {
    const int vertices = run[1].first - run->first;
    if (kRecording)
      RecordQuadRun(run->owner->Hold(), RunBlend(run->modes), RunScale(run->modes), quadStorage + run->first,
                    vertices);
    else
      refused += !SendQuadRun(renderer, *run->owner->Hold(), run->modes, quadStorage + run->first, vertices);
  }
  return refused == 0;
}

}  // namespace

bool FlushTexturedQuads() {
  QuadRuns& pending = quadRuns;
  const int runs = pending.runs, count = pending.count;
  if (runs == 0) return true;
  // Emptied first: nothing the sending calls can reach adds to them, and a texture released meanwhile finds
  // nothing left to send.
  EmptyRuns();
  bool ok = pending.renderer != nullptr;
  if (ok) {
    pending.calls += runs;
    if (pending.recording) {
      ok = SendRuns<true>(pending.renderer, runs, count);
    } else {
      const RendererTimeScope timed;
      ok = SendRuns<false>(pending.renderer, runs, count);
    }
  }
  if (!ok) ReportDrawingFailure();
  return ok;
}

void AdoptRenderer(SDL_Renderer* renderer) {
  FlushTexturedQuads();
  quadRuns.renderer = renderer;
  quadRuns.software = IsSoftwareRenderer(renderer);
  quadRuns.recording = FrameRecordingOn();
}

void EndSoftwareQuad() {
  QuadRuns& pending = quadRuns;
  if (pending.count < 4) return;
  SDL_Vertex corners[4];
  std::copy_n(quadStorage + pending.count - 4, 4, corners);
  if (!NeedsSoftwarePieces(TheRenderer(), TargetView(), corners)) return;
  // Taken out of its run (and the run with it, when it was the only quad): the quads before it go first, so
  // the call order holds.
  pending.count -= 4;
  const PendingRun open = pendingRuns[pending.runs - 1];
  if (open.first == pending.count) --pending.runs;
  FlushTexturedQuads();
  pending.texture = nullptr;  // an emptied storage opens a new run even with no run sent
  NoteDrawing();
  ++pending.calls;
  // The owner is the caller's quad's: alive while its pieces are sent.
  if (!DrawPieces(open.owner->Hold(), RunBlend(open.modes), RunScale(open.modes), corners)) ReportDrawingFailure();
}

void DiscardTexturedQuads() {
  EmptyRuns();
  quadRuns.renderer = nullptr;
  ResetDrawingFailure();
  ResetSoftwarePieces();
}

long TakeBatchCount() {
  const long calls = quadRuns.calls;
  quadRuns.calls = 0;
  return calls;
}

}  // namespace kit::detail
