// Turned quads on the software renderer, sent in clipped pieces; see kit/internal/software_quads.h.
#include "kit/internal/software_quads.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/internal/render_core.h"

namespace kit::detail {
namespace {

// Caches the answer for one renderer: the pointer is compared on each call to IsSoftwareRenderer,
// so SDL is asked again only when a different renderer comes in.
struct RendererKind {
  SDL_Renderer* renderer = nullptr;
  bool software = false;
};
RendererKind checked;

// True for a rectangle whose edges run along the axes, in either corner order: edges 0-1 and 3-2
// horizontal with 0-3 and 1-2 vertical, or the same turned a quarter. Comparisons are exact float
// equality.
bool AxisAligned(const SDL_Vertex (&c)[4]) {
  const auto& p = [&](int i) { return c[i].position; };
  return (p(0).y == p(1).y && p(2).y == p(3).y && p(0).x == p(3).x && p(1).x == p(2).x) ||
         (p(0).x == p(1).x && p(2).x == p(3).x && p(0).y == p(3).y && p(1).y == p(2).y);
}

float Length(SDL_FPoint a, SDL_FPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Starts from a copy of a, so colour comes from a; only position and texture coordinate are
// interpolated.
SDL_Vertex Lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
  SDL_Vertex v = a;
  v.position = {a.position.x + t * (b.position.x - a.position.x), a.position.y + t * (b.position.y - a.position.y)};
  v.tex_coord = {a.tex_coord.x + t * (b.tex_coord.x - a.tex_coord.x), a.tex_coord.y + t * (b.tex_coord.y - a.tex_coord.y)};
  return v;
}

// One Sutherland-Hodgman pass: keeps the part of the polygon where sign * (coordinate - bound) <= 0.
int ClipPass(const SDL_Vertex* in, int count, SDL_Vertex* out, bool alongX, float bound, float sign) {
  // Positive means outside the bound. With sign -1 and bound 0 the kept side is coordinate >= 0;
  // with sign 1 and bound w it is coordinate <= w.
  const auto distance = [&](const SDL_Vertex& v) { return sign * ((alongX ? v.position.x : v.position.y) - bound); };
  int written = 0;
  for (int i = 0; i < count; ++i) {
    const SDL_Vertex& a = in[i];
    const SDL_Vertex& b = in[(i + 1) % count];
    const float da = distance(a), db = distance(b);
    // Corners on the bound (distance 0) are kept.
    if (da <= 0) out[written++] = a;
    // Only a strict crossing adds a point, so da - db is never zero here. For example, da = -2 and
    // db = 6 give t = 0.25.
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out[written++] = Lerp(a, b, da / (da - db));
  }
  return written;
}

// The triangle clipped to the view and fanned into triangles appended to the lists.
void AppendClipped(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_FRect& view,
                   std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
  // Each of the four passes adds at most one corner to the triangle's three, so eight slots are
  // enough.
  SDL_Vertex first[8] = {a, b, c}, second[8];  // four clipping lines leave at most seven corners
  // The buffers swap on each pass: left, right, top, then bottom edge. The result ends in first.
  int count = ClipPass(first, 3, second, true, 0.0f, -1.0f);
  count = ClipPass(second, count, first, true, view.w, 1.0f);
  count = ClipPass(first, count, second, false, 0.0f, -1.0f);
  count = ClipPass(second, count, first, false, view.h, 1.0f);
  // Taken before the insert, so the fan's indices point at this polygon's own corners.
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), first, first + count);
  // Fans from corner 0: five corners make triangles (0,1,2), (0,2,3), (0,3,4). Fewer than three
  // corners make none.
  for (int i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
}

// A piece lying entirely past one edge, touching counted as past, is skipped before clipping. A
// piece that passes here may still clip to nothing.
bool OutsideView(const SDL_Vertex (&c)[4], const SDL_FRect& view) {
  const auto all = [&](auto test) { return std::all_of(std::begin(c), std::end(c), test); };
  return all([](const SDL_Vertex& v) { return v.position.x <= 0; }) ||
         all([&](const SDL_Vertex& v) { return v.position.x >= view.w; }) ||
         all([](const SDL_Vertex& v) { return v.position.y <= 0; }) ||
         all([&](const SDL_Vertex& v) { return v.position.y >= view.h; });
}

// A length 2.5 times the piece size gives ceil 3 pieces. A zero length still gives 1, and the
// count is capped at 64.
int Pieces(float length) { return std::clamp(static_cast<int>(std::ceil(length / kSoftwarePieceSize)), 1, 64); }

// The point at (s, t) of the quad, by bilinear interpolation of its corners.
SDL_Vertex At(const SDL_Vertex (&c)[4], float s, float t) { return Lerp(Lerp(c[0], c[1], s), Lerp(c[3], c[2], s), t); }

}  // namespace

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
  if (!renderer) return false;
  if (renderer != checked.renderer) {
    SDL_RendererInfo info{};
    // A failed info query counts as not software.
    checked = {renderer, SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0};
  }
  return checked.software;
}

// Only the viewport's size is used. The origin stays at zero so the clipping tests run from 0 to w
// and 0 to h.
SDL_FRect RendererView(SDL_Renderer* renderer) {
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer, &viewport);
  return {0.0f, 0.0f, static_cast<float>(viewport.w), static_cast<float>(viewport.h)};
}

// Splitting is needed only for a turned quad on the software renderer that has a corner outside
// the view or an edge longer than one piece.
bool NeedsSoftwarePieces(SDL_Renderer* renderer, const SDL_FRect& view, const SDL_Vertex (&c)[4]) {
  if (!IsSoftwareRenderer(renderer) || AxisAligned(c)) return false;
  for (const SDL_Vertex& v : c)
    if (v.position.x < 0 || v.position.y < 0 || v.position.x > view.w || v.position.y > view.h) return true;
  return std::max({Length(c[0].position, c[1].position), Length(c[3].position, c[2].position),
                   Length(c[0].position, c[3].position), Length(c[1].position, c[2].position)}) > kSoftwarePieceSize;
}

bool SendSoftwarePieces(SDL_Renderer* renderer, SDL_Texture* texture, SDL_BlendMode blend, SDL_ScaleMode scale,
                        const SDL_Vertex (&c)[4]) {
  const SDL_FRect view = RendererView(renderer);
  // The two opposite edges 0-1 and 3-2 share a count, and the longer one decides it.
  const int across = Pieces(std::max(Length(c[0].position, c[1].position), Length(c[3].position, c[2].position)));
  const int down = Pieces(std::max(Length(c[0].position, c[3].position), Length(c[1].position, c[2].position)));
  // Their contents stay valid only until the next call.
  static std::vector<SDL_Vertex> vertices;  // kept, so the pieces stop allocating after the first frames
  static std::vector<int> indices;
  vertices.clear();
  indices.clear();
  for (int j = 0; j < down; ++j) {
    for (int i = 0; i < across; ++i) {
      const float s0 = float(i) / float(across), s1 = float(i + 1) / float(across);
      const float t0 = float(j) / float(down), t1 = float(j + 1) / float(down);
      // Corners are kept in the quad's own order, so the split below matches the one used for c.
      const SDL_Vertex piece[4] = {At(c, s0, t0), At(c, s1, t0), At(c, s1, t1), At(c, s0, t1)};
      if (OutsideView(piece, view)) continue;
      // Each piece is split along its diagonal 0-2.
      AppendClipped(piece[0], piece[1], piece[2], view, vertices, indices);
      AppendClipped(piece[0], piece[2], piece[3], view, vertices, indices);
    }
  }
  // When nothing is visible the call succeeds without drawing.
  if (indices.empty()) return true;
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureScaleMode(texture, scale);
  const RendererTimeScope timed;
  return SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                            static_cast<int>(indices.size())) == 0;
}

// Forgets the cached answer, so the next check asks SDL again even for the same renderer pointer.
void ResetSoftwarePieces() { checked = {}; }

}  // namespace kit::detail
