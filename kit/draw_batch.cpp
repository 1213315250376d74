// The pending run of textured quads and its one SDL_RenderGeometry call; see kit/internal/draw_batch.h.
#include "kit/internal/draw_batch.h"

#include <string>
#include <vector>

#include "kit/dx_log.h"
#include "kit/internal/image_object.h"
#include "kit/internal/render_core.h"
#include "kit/internal/software_quads.h"

namespace kit::detail {
namespace {

// A run this long is sent at once, so the index list stays small and a frame of many sprites of one
// texture still reaches the renderer in a few calls.
constexpr int kMaxQuads = 2048;

struct Run {
  std::shared_ptr<TextureObject> owner;  // keeps the texture alive until the run is sent
  SDL_Texture* texture = nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  std::vector<SDL_Vertex> vertices;  // 4 per quad; capacity kept so frames stop allocating
  bool failureLogged = false;
  long calls = 0;
};

Run batch;

// Two triangles per quad, (0, 1, 2) and (0, 2, 3), as a single quad has always been drawn.
const std::vector<int>& QuadIndices() {
  static const std::vector<int> indices = [] {
    std::vector<int> out;
    out.reserve(kMaxQuads * 6);
    for (int q = 0; q < kMaxQuads; ++q)
      for (int corner : {0, 1, 2, 0, 2, 3}) out.push_back(q * 4 + corner);
    return out;
  }();
  return indices;
}

}  // namespace

bool FlushTexturedQuads() {
  if (batch.vertices.empty()) return true;
  SDL_Renderer* renderer = TheRenderer();
  bool ok = renderer != nullptr;
  if (ok) {
    NoteDrawing();
    // Set only on change: on the OpenGL renderer a scale mode change is an immediate texture call.
    SDL_BlendMode blend;
    if (SDL_GetTextureBlendMode(batch.texture, &blend) != 0 || blend != batch.blend)
      SDL_SetTextureBlendMode(batch.texture, batch.blend);
    SDL_ScaleMode scale;
    if (SDL_GetTextureScaleMode(batch.texture, &scale) != 0 || scale != batch.scale)
      SDL_SetTextureScaleMode(batch.texture, batch.scale);
    const int count = static_cast<int>(batch.vertices.size());
    ok = SDL_RenderGeometry(renderer, batch.texture, batch.vertices.data(), count, QuadIndices().data(),
                            count / 4 * 6) == 0;
    ++batch.calls;
  }
  if (!ok && !batch.failureLogged) {
    batch.failureLogged = true;
    kit::LogAddUtf8(std::string("Drawing images failed: ") + SDL_GetError());
  }
  batch.vertices.clear();
  batch.texture = nullptr;
  batch.owner.reset();
  return ok;
}

void QueueTexturedQuad(const std::shared_ptr<TextureObject>& owner, SDL_Texture* texture, SDL_BlendMode blend,
                       SDL_ScaleMode scale, const SDL_Vertex (&corners)[4]) {
  if (NeedsSoftwarePieces(TheRenderer(), corners)) {
    FlushTexturedQuads();  // the run before it goes first, so the call order holds
    NoteDrawing();
    ++batch.calls;
    if (!SendSoftwarePieces(TheRenderer(), texture, blend, scale, corners) && !batch.failureLogged) {
      batch.failureLogged = true;
      kit::LogAddUtf8(std::string("Drawing images failed: ") + SDL_GetError());
    }
    return;
  }
  if (texture != batch.texture || blend != batch.blend || scale != batch.scale ||
      batch.vertices.size() >= kMaxQuads * 4) {
    FlushTexturedQuads();
    batch.owner = owner;
    batch.texture = texture;
    batch.blend = blend;
    batch.scale = scale;
  }
  batch.vertices.insert(batch.vertices.end(), corners, corners + 4);
}

void DiscardTexturedQuads() {
  batch.vertices.clear();
  batch.texture = nullptr;
  batch.owner.reset();
  batch.failureLogged = false;
  ResetSoftwarePieces();
}

long TakeBatchCount() {
  const long calls = batch.calls;
  batch.calls = 0;
  return calls;
}

}  // namespace kit::detail
