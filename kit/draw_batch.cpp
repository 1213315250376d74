// The pending run of textured quads and its one SDL_RenderGeometry call; see kit/internal/draw_batch.h.
#include "kit/internal/draw_batch.h"

#include <string>
#include <vector>

#include "kit/dx_log.h"
#include "kit/internal/image_object.h"
#include "kit/internal/render_core.h"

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

Run g_run;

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
  if (g_run.vertices.empty()) return true;
  SDL_Renderer* renderer = TheRenderer();
  bool ok = renderer != nullptr;
  if (ok) {
    NoteDrawing();
    // Set only on change: on the OpenGL renderer a scale mode change is an immediate texture call.
    SDL_BlendMode blend;
    if (SDL_GetTextureBlendMode(g_run.texture, &blend) != 0 || blend != g_run.blend)
      SDL_SetTextureBlendMode(g_run.texture, g_run.blend);
    SDL_ScaleMode scale;
    if (SDL_GetTextureScaleMode(g_run.texture, &scale) != 0 || scale != g_run.scale)
      SDL_SetTextureScaleMode(g_run.texture, g_run.scale);
    const int count = static_cast<int>(g_run.vertices.size());
    ok = SDL_RenderGeometry(renderer, g_run.texture, g_run.vertices.data(), count, QuadIndices().data(),
                            count / 4 * 6) == 0;
    ++g_run.calls;
  }
  if (!ok && !g_run.failureLogged) {
    g_run.failureLogged = true;
    DxLogAddUtf8(std::string("Drawing images failed: ") + SDL_GetError());
  }
  g_run.vertices.clear();
  g_run.texture = nullptr;
  g_run.owner.reset();
  return ok;
}

void QueueTexturedQuad(const std::shared_ptr<TextureObject>& owner, SDL_Texture* texture, SDL_BlendMode blend,
                       SDL_ScaleMode scale, const SDL_Vertex (&corners)[4]) {
  if (texture != g_run.texture || blend != g_run.blend || scale != g_run.scale ||
      g_run.vertices.size() >= kMaxQuads * 4) {
    FlushTexturedQuads();
    g_run.owner = owner;
    g_run.texture = texture;
    g_run.blend = blend;
    g_run.scale = scale;
  }
  g_run.vertices.insert(g_run.vertices.end(), corners, corners + 4);
}

void DiscardTexturedQuads() {
  g_run.vertices.clear();
  g_run.texture = nullptr;
  g_run.owner.reset();
  g_run.failureLogged = false;
}

long TakeBatchCount() {
  const long calls = g_run.calls;
  g_run.calls = 0;
  return calls;
}

}  // namespace kit::detail
