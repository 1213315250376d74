// The pending run of textured quads and its one SDL_RenderGeometry call; see kit/internal/draw_batch.h.
#include "kit/internal/draw_batch.h"

#include <algorithm>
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

// SDL's software renderer (2.26) mis-draws, and can crash on, textured triangles that are not axis-aligned
// and reach past the edge of the target: the pixels it writes there vary from run to run. Such a quad is
// clipped to the viewport here, triangle by triangle (each keeps its own affine texture mapping, so the
// picture is unchanged), and sent on its own.
struct SoftwareCheck {
  SDL_Renderer* renderer = nullptr;
  bool software = false;
};
SoftwareCheck softwareCheck;

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
  if (renderer != softwareCheck.renderer) {
    SDL_RendererInfo info{};
    softwareCheck = {renderer, SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)};
  }
  return softwareCheck.software;
}

bool AxisAligned(const SDL_Vertex (&c)[4]) {
  const auto same = [](float a, float b) { return a == b; };
  return (same(c[0].position.y, c[1].position.y) && same(c[2].position.y, c[3].position.y) &&
          same(c[0].position.x, c[3].position.x) && same(c[1].position.x, c[2].position.x)) ||
         (same(c[0].position.x, c[1].position.x) && same(c[2].position.x, c[3].position.x) &&
          same(c[0].position.y, c[3].position.y) && same(c[1].position.y, c[2].position.y));
}

bool Inside(const SDL_Vertex (&c)[4], float width, float height) {
  for (const SDL_Vertex& v : c)
    if (v.position.x < -1 || v.position.y < -1 || v.position.x > width + 1 || v.position.y > height + 1) return false;
  return true;
}

// One Sutherland-Hodgman pass: keeps the part of the polygon where sign * (coordinate - bound) <= 0.
int ClipPass(const SDL_Vertex* in, int count, SDL_Vertex* out, bool alongX, float bound, float sign) {
  const auto distance = [&](const SDL_Vertex& v) { return sign * ((alongX ? v.position.x : v.position.y) - bound); };
  int written = 0;
  for (int i = 0; i < count; ++i) {
    const SDL_Vertex& a = in[i];
    const SDL_Vertex& b = in[(i + 1) % count];
    const float da = distance(a), db = distance(b);
    if (da <= 0) out[written++] = a;
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
      const float t = da / (da - db);
      SDL_Vertex v = a;
      v.position = {a.position.x + t * (b.position.x - a.position.x), a.position.y + t * (b.position.y - a.position.y)};
      v.tex_coord = {a.tex_coord.x + t * (b.tex_coord.x - a.tex_coord.x),
                     a.tex_coord.y + t * (b.tex_coord.y - a.tex_coord.y)};
      out[written++] = v;
    }
  }
  return written;
}

// The triangle clipped to the target grown by a pixel on each side (so the edge pixels are covered as
// before), fanned into triangles appended to the lists.
void AppendClippedTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float width, float height,
                           std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
  // A triangle clipped by four lines has at most seven corners.
  SDL_Vertex first[8] = {a, b, c}, second[8];
  int count = 3;
  count = ClipPass(first, count, second, true, -1.0f, -1.0f);
  count = ClipPass(second, count, first, true, width + 1.0f, 1.0f);
  count = ClipPass(first, count, second, false, -1.0f, -1.0f);
  count = ClipPass(second, count, first, false, height + 1.0f, 1.0f);
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), first, first + count);
  for (int i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
}

SDL_FRect Viewport(SDL_Renderer* renderer) {
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer, &viewport);
  return {0.0f, 0.0f, static_cast<float>(viewport.w), static_cast<float>(viewport.h)};
}

bool NeedsSoftwareClip(const SDL_Vertex (&corners)[4]) {
  SDL_Renderer* renderer = TheRenderer();
  if (!renderer || !IsSoftwareRenderer(renderer) || AxisAligned(corners)) return false;
  const SDL_FRect view = Viewport(renderer);
  return !Inside(corners, view.w, view.h);
}

void SendClipped(SDL_Texture* texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex (&corners)[4]) {
  SDL_Renderer* renderer = TheRenderer();
  const SDL_FRect view = Viewport(renderer);
  static std::vector<SDL_Vertex> vertices;  // kept, so clipped quads stop allocating after the first frames
  static std::vector<int> indices;
  vertices.clear();
  indices.clear();
  AppendClippedTriangle(corners[0], corners[1], corners[2], view.w, view.h, vertices, indices);
  AppendClippedTriangle(corners[0], corners[2], corners[3], view.w, view.h, vertices, indices);
  if (indices.empty()) return;
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureScaleMode(texture, scale);
  NoteDrawing();
  ++batch.calls;
  if (SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                         static_cast<int>(indices.size())) == 0 || batch.failureLogged)
    return;
  batch.failureLogged = true;
  kit::LogAddUtf8(std::string("Drawing images failed: ") + SDL_GetError());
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
  if (NeedsSoftwareClip(corners)) {
    FlushTexturedQuads();  // the run before it goes first, so the call order holds
    SendClipped(texture, blend, scale, corners);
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
  softwareCheck = {};  // the next session's renderer may reuse the address
}

long TakeBatchCount() {
  const long calls = batch.calls;
  batch.calls = 0;
  return calls;
}

}  // namespace kit::detail
