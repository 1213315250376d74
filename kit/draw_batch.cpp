// The pending run of textured quads and its one SDL_RenderGeometry call; see kit/internal/draw_batch.h.
#include "kit/internal/draw_batch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>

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
  // 4 per quad, room for kMaxQuads made once (160 KiB), so no frame allocates; count of them in use.
  std::unique_ptr<SDL_Vertex[]> vertices;
  int count = 0;
  bool failureLogged = false;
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

// Two triangles per quad, (0, 1, 2) and (0, 2, 3), as a single quad has always been drawn. Built at compile
// time with no destructor: textures released while the program's statics are torn down still send their
// pending run, which must never read a list that was already destroyed.
constexpr std::array<int, kMaxQuads * 6> kQuadIndices = [] {
  std::array<int, kMaxQuads * 6> out{};
  std::size_t i = 0;
  for (int q = 0; q < kMaxQuads; ++q)
    for (int corner : {0, 1, 2, 0, 2, 3}) out[i++] = q * 4 + corner;
  return out;
}();

}  // namespace

bool FlushTexturedQuads() {
  if (batch.count == 0) return true;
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
    const RendererTimeScope timed;
    ok = SDL_RenderGeometry(renderer, batch.texture, batch.vertices.get(), batch.count, kQuadIndices.data(),
                            batch.count / 4 * 6) == 0;
    ++batch.calls;
  }
  if (!ok && !batch.failureLogged) {
    batch.failureLogged = true;
    kit::LogAddUtf8(std::string("Drawing images failed: ") + SDL_GetError());
  }
  batch.count = 0;
  batch.texture = nullptr;
  batch.owner.reset();
  return ok;
}

SDL_Vertex* AddTexturedQuad(const std::shared_ptr<TextureObject>& owner, SDL_Texture* texture, SDL_BlendMode blend,
                            SDL_ScaleMode scale) {
  if (texture != batch.texture || blend != batch.blend || scale != batch.scale || batch.count == kMaxQuads * 4) {
    FlushTexturedQuads();
    if (!batch.vertices) batch.vertices.reset(new SDL_Vertex[kMaxQuads * 4]);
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
  if (!NeedsSoftwarePieces(TheRenderer(), corners)) return;
  // Taken out of the run: the quads before it go first, so the call order holds.
  batch.count -= 4;
  const std::shared_ptr<TextureObject> owner = batch.owner;  // alive while its pieces are sent
  SDL_Texture* texture = batch.texture;
  FlushTexturedQuads();
  NoteDrawing();
  ++batch.calls;
  if (!SendSoftwarePieces(TheRenderer(), texture, batch.blend, batch.scale, corners) && !batch.failureLogged) {
    batch.failureLogged = true;
    kit::LogAddUtf8(std::string("Drawing images failed: ") + SDL_GetError());
  }
}

void DiscardTexturedQuads() {
  batch.count = 0;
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
