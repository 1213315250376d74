// Quads of a draw log sent straight to the SDL renderer, for benchmarks; see kit/testing/direct_draw.h.
#include <SDL.h>

#include <cstddef>

#include "kit/internal/blend_modes.h"
#include "kit/internal/draw_batch.h"
#include "kit/internal/frame_recording.h"
#include "kit/internal/image_object.h"
#include "kit/internal/render_core.h"
#include "kit/internal/render_ops.h"
#include "kit/testing/direct_draw.h"

namespace kit::testing {

// Holds quads already resolved to SDL vertices. `keep` holds a share of each drawn image's texture
// object for as long as the DirectQuads lives, so the raw texture pointers in `quads` have a live
// owner.
class DirectQuads {
 public:
  struct Quad {
    SDL_Texture* texture;
    SDL_BlendMode blend;
    SDL_ScaleMode scale;
    SDL_Vertex vertices[4];
  };
  std::vector<Quad> quads;
  std::vector<std::shared_ptr<detail::TextureObject>> keep;
};

namespace {

// Corners go top-left, top-right, bottom-right, bottom-left, with texture coordinates taken from
// the source rect. For example, with srcX 16, srcW 32 and a texture 64 wide, corner 1 gets u = (16
// + 32) / 64 = 0.75.
DirectQuads::Quad ResolveQuad(const DrawCall& call, detail::ImageObject& image) {
  const detail::ResolvedBlend blend =
      detail::ResolveBlend(call.blendMode, call.blendParam, call.red, call.green, call.blue);
  DirectQuads::Quad quad{image.texture->Texture(), blend.mode,
                         call.filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest, {}};
  const float tw = static_cast<float>(image.texture->Width()), th = static_cast<float>(image.texture->Height());
  const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    quad.vertices[i] = SDL_Vertex{SDL_FPoint{call.x[i], call.y[i]}, blend.color,
                                  SDL_FPoint{(call.srcX + u[i] * call.srcW) / tw, (call.srcY + v[i] * call.srcH) / th}};
  }
  return quad;
}

}  // namespace

std::shared_ptr<DirectQuads> PrepareDirectQuads(const std::vector<DrawCall>& calls) {
  auto out = std::make_shared<DirectQuads>();
  for (const DrawCall& call : calls) {
    // Only "quad" calls are kept. Calls whose image is gone or has no texture are dropped, so the
    // result can hold fewer quads than there are calls.
    if (call.op != "quad") continue;
    auto image = detail::FindImage(call.source);
    if (!image || !image->texture->Texture()) continue;
    out->quads.push_back(ResolveQuad(call, *image));
    out->keep.push_back(image->texture);
  }
  return out;
}

int SubmitDirectQuads(const DirectQuads& quads) {
  SDL_Renderer* renderer = detail::TheRenderer();
  if (!renderer) return 0;
  detail::RenderRecordedBeforeChange();  // drawn after what the kit recorded, as called
  detail::ForgetTextureModes();          // set here around the kit's runs
  // Two triangles, 0-1-2 and 0-2-3, cover the four corners in the order ResolveQuad writes them.
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  int drawn = 0;
  for (const DirectQuads::Quad& q : quads.quads) {
    SDL_SetTextureBlendMode(q.texture, q.blend);
    SDL_ScaleMode scale;
    // The scale mode is set only when reading it fails or it differs from the quad's.
    if (SDL_GetTextureScaleMode(q.texture, &scale) != 0 || scale != q.scale) SDL_SetTextureScaleMode(q.texture, q.scale);
    // Counts only the quads SDL accepted; a refused quad is skipped without a report.
    if (SDL_RenderGeometry(renderer, q.texture, q.vertices, 4, kIndices, 6) == 0) ++drawn;
  }
  return drawn;
}

// Fails the build unless PlainVertex has SDL_Vertex's size, with its colour and texture
// coordinates at the same offsets.
static_assert(sizeof(PlainVertex) == sizeof(SDL_Vertex) && offsetof(PlainVertex, r) == offsetof(SDL_Vertex, color) &&
              offsetof(PlainVertex, u) == offsetof(SDL_Vertex, tex_coord));

std::vector<PlainQuad> PlainQuadsOf(const DirectQuads& quads) {
  std::vector<PlainQuad> out;
  for (const DirectQuads::Quad& q : quads.quads) {
    PlainQuad plain{q.texture, static_cast<int>(q.blend), static_cast<int>(q.scale), {}};
    for (int i = 0; i < 4; ++i) {
      const SDL_Vertex& v = q.vertices[i];
      plain.vertices[i] = {v.position.x, v.position.y, v.color.r, v.color.g, v.color.b, v.color.a, v.tex_coord.x,
                           v.tex_coord.y};
    }
    out.push_back(plain);
  }
  return out;
}

void* RendererPointer() { return detail::TheRenderer(); }

void ForgetTextureModes() { detail::ForgetTextureModes(); }

void SendPendingQuads() { detail::FlushTexturedQuads(); }

// The pending runs go first, then what was recorded, then SDL's own queue, so the GPU gets
// everything in call order.
void FlushRenderer() {
  detail::FlushTexturedQuads();
  detail::RenderRecorded();
  if (SDL_Renderer* renderer = detail::TheRenderer()) SDL_RenderFlush(renderer);
}

std::string RendererName() {
  SDL_RendererInfo info;
  SDL_Renderer* renderer = detail::TheRenderer();
  // Empty when there is no renderer or SDL cannot describe it.
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "";
}

// Returns the runs and software pieces counted since the last take, and restarts the count at
// zero.
long TakeQuadBatchCount() { return detail::TakeBatchCount(); }

}  // namespace kit::testing
