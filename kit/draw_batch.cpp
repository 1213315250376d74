// The pending run of textured quads, sent as one renderer operation; see kit/internal/draw_batch.h.
#include "kit/internal/draw_batch.h"

#include <algorithm>
#include <memory>

#include "kit/internal/image_object.h"
#include "kit/internal/render_core.h"
#include "kit/internal/render_ops.h"
#include "kit/internal/software_quads.h"

namespace kit::detail {
namespace {

struct Run {
  std::shared_ptr<TextureObject> owner;  // keeps the texture alive until the run is sent
  SDL_Texture* texture = nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  // 4 per quad, room for kMaxQuadsPerRun made once (160 KiB), so no frame allocates; count of them in use.
  std::unique_ptr<SDL_Vertex[]> vertices;
  int count = 0;
  long calls = 0;

  // Torn down with the program's statics: the pending run is dropped, not sent (nothing is presented any
  // more), before the last reference to its texture goes, whose release would otherwise send the run from
  // members already destroyed.
  ~Run() {
    count = 0;
    texture = nullptr;
    owner.reset();
  }
};

Run batch;

}  // namespace

bool FlushTexturedQuads() {
  if (batch.count == 0) return true;
  bool ok = TheRenderer() != nullptr;
  if (ok) {
    NoteDrawing();
    ok = DrawQuadRun(batch.owner->Hold(), batch.blend, batch.scale, batch.vertices.get(), batch.count);
    ++batch.calls;
  }
  if (!ok) ReportDrawingFailure();
  batch.count = 0;
  batch.texture = nullptr;
  batch.owner.reset();
  return ok;
}

SDL_Vertex* AddTexturedQuad(const std::shared_ptr<TextureObject>& owner, SDL_Texture* texture, SDL_BlendMode blend,
                            SDL_ScaleMode scale) {
  if (texture != batch.texture || blend != batch.blend || scale != batch.scale ||
      batch.count == kMaxQuadsPerRun * 4) {
    FlushTexturedQuads();
    if (!batch.vertices) batch.vertices.reset(new SDL_Vertex[kMaxQuadsPerRun * 4]);
    batch.owner = owner;
    batch.texture = texture;
    batch.blend = blend;
    batch.scale = scale;
  }
  SDL_Vertex* quad = batch.vertices.get() + batch.count;
  batch.count += 4;
  return quad;
}

void EndTexturedQuad() {
  // Only the software renderer cuts quads; others take every quad as written, with no copy made.
  if (batch.count < 4 || !IsSoftwareRenderer(TheRenderer())) return;
  SDL_Vertex corners[4];
  std::copy_n(batch.vertices.get() + batch.count - 4, 4, corners);
  if (!NeedsSoftwarePieces(TheRenderer(), TargetView(), corners)) return;
  // Taken out of the run: the quads before it go first, so the call order holds.
  batch.count -= 4;
  const std::shared_ptr<TextureObject> owner = batch.owner;  // alive while its pieces are sent
  FlushTexturedQuads();
  NoteDrawing();
  ++batch.calls;
  if (!DrawPieces(owner->Hold(), batch.blend, batch.scale, corners)) ReportDrawingFailure();
}

void DiscardTexturedQuads() {
  batch.count = 0;
  batch.texture = nullptr;
  batch.owner.reset();
  ResetDrawingFailure();
  ResetSoftwarePieces();
}

long TakeBatchCount() {
  const long calls = batch.calls;
  batch.calls = 0;
  return calls;
}

}  // namespace kit::detail
