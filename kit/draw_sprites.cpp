// The kit's sprite path: records drawn as image quadrilaterals in runs (kit/internal/draw_batch.h), with the
// state each leaves in the draw state of kit/internal/draw_state.h. Everything a sprite passes through is in
// this one file, so the loop over a call's records is compiled as one piece.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kit/dx_graphics.h"
#include "kit/internal/blend_modes.h"
#include "kit/internal/draw_batch.h"
#include "kit/internal/draw_state.h"
#include "kit/internal/image_object.h"
#include "kit/internal/render_core.h"
#include "kit/internal/sprite_image.h"
#include "kit/testing/draw_log.h"

using kit::detail::drawState;

namespace kit {
namespace {

inline void ApplySpriteState(const SpriteRecord& sprite) {
  if (kit::detail::IsKitBlendMode(sprite.blendMode)) {
    drawState.blendMode = sprite.blendMode;
    drawState.blendParam = static_cast<int>(sprite.color >> 24);
  }
  drawState.red = static_cast<int>(sprite.color >> 16 & 0xFF);
  drawState.green = static_cast<int>(sprite.color >> 8 & 0xFF);
  drawState.blue = static_cast<int>(sprite.color & 0xFF);
  drawState.filter = sprite.filter != 0 ? 1 : 0;
  drawState.depth = sprite.depth;
  drawState.resolvedValid = false;  // worked out again only when a box or gauge asks
}

// The images of one DrawSprites call, by handle, with what a quad needs of each: a frame's sprites come from
// a few images, so each is looked up once a call. Nothing deletes a handle during the call, and `held` keeps
// an image the cache does not. Only the handles are set up front: an entry is filled when first asked for.
struct SpriteImageMemo {
  // 64 bytes, so an entry is found by a shift.
  struct alignas(16) Entry {
    float size[4];  // the texture's width, height, width, height, for texture coordinates
    int limit[2];   // the image's own width and height
    int offset[2];  // the image's own top-left in its texture
    int handle;     // -1: empty (the caller never asks for -1); an image not found is not kept
    kit::detail::TextureObject* owner;
    SDL_Texture* texture;
    kit::detail::ImageObject* image;
  };
  static_assert(sizeof(Entry) == 64);
  Entry entries[8];
  std::shared_ptr<kit::detail::ImageObject> held[8];

  SpriteImageMemo() {
    for (Entry& e : entries) e.handle = -1;
  }

  // The image's entry, or null when there is no image to draw under the handle. Looking an image up may
  // release another, and with it send the pending runs, so their bookkeeping is written back around it.
  const Entry* Find(int handle, kit::detail::QuadAdder& runs) {
    const unsigned slot = static_cast<unsigned>(handle) & 7;
    Entry& e = entries[slot];
    if (__builtin_expect(e.handle == handle, 1)) return &e;
    runs.Save();
    const Entry* found = Fill(e, held[slot], handle);
    runs.Load();
    return found;
  }

  [[gnu::noinline]] static const Entry* Fill(Entry& e, std::shared_ptr<kit::detail::ImageObject>& held, int handle) {
    held.reset();
    kit::detail::SpriteImage image;
    if (!kit::detail::FindSpriteImage(handle, held, image)) {
      e.handle = -1;
      return nullptr;
    }
    e.handle = handle;
    const SDL_Rect& rect = image.image->rect;
    e.limit[0] = rect.w;
    e.limit[1] = rect.h;
    e.offset[0] = rect.x;
    e.offset[1] = rect.y;
    e.owner = image.image->texture.get();
    e.texture = image.texture;
    e.size[0] = e.size[2] = image.width;
    e.size[1] = e.size[3] = image.height;
    e.image = image.image;
    return &e;
  }
};

// The blend in force while DrawSprites runs, with its SDL mode (the table is filled before the loop).
struct SpriteBlend {
  int mode;            // always a kit mode
  uint32_t paramBits;  // the parameter in the top byte, the rest 0: a sprite's colour with its brightness cut
  uint64_t runModes;   // the mode's SDL blend mode with nearest scaling, as the run compares them

  void Set(int newMode) {
    mode = newMode;
    runModes = kit::detail::RunModes(kit::detail::blendModes.modes[newMode & 15], SDL_ScaleModeNearest);
  }
  int Param() const { return static_cast<int>(paramBits >> 24); }
  // runModes with the sprite's filter.
  uint64_t RunModes(int filter) const {
    static_assert(SDL_ScaleModeNearest == 0 && SDL_ScaleModeLinear == 1);
    return runModes | static_cast<uint64_t>(filter != 0) << 32;
  }
  // BlendColor of the blend and the brightness in 0xRRGGBB, as the bytes of an SDL_Color; its clamps act
  // only on the x4 modes, so the others take the bytes as they are.
  uint32_t ColorBits(uint32_t rgb) const {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    // Not x4 (12, 13), not half alpha (15): the brightness and the parameter as they are, 0xAABBGGRR.
    constexpr unsigned kNotPlain = 1u << 12 | 1u << 13 | 1u << 15;
    if (__builtin_expect((kNotPlain >> mode & 1u) == 0, 1)) return __builtin_bswap32(rgb << 8) | paramBits;
#endif
    const int param = Param();
    SDL_Color color;
    if (mode == 12 || mode == 13) {
#if defined(__SSE2__) && SDL_BYTEORDER == SDL_LIL_ENDIAN
      // x4 saturating at 255 is doubling twice with saturation, on the three bytes at once.
      __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(__builtin_bswap32(rgb << 8)));
      bytes = _mm_adds_epu8(bytes, bytes);
      bytes = _mm_adds_epu8(bytes, bytes);
      return static_cast<uint32_t>(_mm_cvtsi128_si32(bytes)) | paramBits;
#else
      color = kit::detail::BlendColor(mode, param, static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                                      static_cast<int>(rgb & 0xFF));
#endif
    } else {
      const auto alpha = static_cast<uint32_t>(mode == 15 ? param / 2 : param);
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
      return __builtin_bswap32(rgb << 8) | alpha << 24;
#else
      color = SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
                        static_cast<Uint8>(alpha)};
#endif
    }
    uint32_t bits;
    std::memcpy(&bits, &color, sizeof bits);
    return bits;
  }
};

// The draw state as this sprite leaves it is logged with it; mode and param are the blend in force.
void LogSprite(const SpriteRecord& sprite, int mode, int param, const kit::detail::ImageObject& image,
               const SDL_Rect& rect) {
  ApplySpriteState(sprite);
  drawState.blendMode = mode;
  drawState.blendParam = param;
  auto call = kit::detail::StateCall("quad", sprite.image);
  for (int i = 0; i < 4; ++i) {
    call.x[i] = sprite.xy[2 * i];
    call.y[i] = sprite.xy[2 * i + 1];
  }
  kit::detail::LogImageCall(std::move(call), image, rect);
}

}  // namespace

void SetSpriteState(const SpriteRecord& sprite) { ApplySpriteState(sprite); }

int DrawSprite(const SpriteRecord& sprite) { return DrawSprites(&sprite, 1) == 1 ? 0 : -1; }

namespace {

// A sprite's source rectangle within its image, checked as RectWithin checks it, in texture units. Where SSE2
// is there it is checked and divided four lanes at a time: the left, top, right and bottom edges divided as
// QueueImageQuad divides them (one packed division of the same four values gives the same bits).
struct SourceEdges {
#if defined(__SSE2__)
  __m128 edges;  // u0 v0 u1 v1

  // False when the rectangle is empty or reaches outside the image.
  [[gnu::always_inline]] bool Make(const SpriteImageMemo::Entry& image, const SpriteRecord& s) {
    static_assert(offsetof(SpriteRecord, srcHeight) == offsetof(SpriteRecord, srcX) + 3 * sizeof(int));
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&s.srcX));  // x y w h
    const __m128i xy = _mm_shuffle_epi32(src, _MM_SHUFFLE(1, 0, 1, 0));
    const __m128i wh = _mm_shuffle_epi32(src, _MM_SHUFFLE(3, 2, 3, 2));
    const __m128i limit =
        _mm_shuffle_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(image.limit)), _MM_SHUFFLE(1, 0, 1, 0));
    // x > W - w or y > H - h (W - w cannot overflow: W >= 0, and w > 0 where it counts), or x < 0, y < 0,
    // w < 1, h < 1.
    const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(xy, _mm_sub_epi32(limit, wh)),
                                         _mm_cmpgt_epi32(_mm_setr_epi32(0, 0, 1, 1), src));
    if (_mm_movemask_epi8(outside) != 0) return false;
    const __m128i offset =
        _mm_shuffle_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(image.offset)), _MM_SHUFFLE(1, 0, 1, 0));
    // x, y, x + w, y + h in the texture (in range, as checked)
    const __m128i ltrb = _mm_add_epi32(_mm_add_epi32(xy, _mm_and_si128(src, _mm_setr_epi32(0, 0, -1, -1))), offset);
    edges = _mm_div_ps(_mm_cvtepi32_ps(ltrb), _mm_load_ps(image.size));
    return true;
  }
#else
  int x, y, w, h;  // in the texture
  float width, height;

  bool Make(const SpriteImageMemo::Entry& image, const SpriteRecord& s) {
    SDL_Rect rect;
    const SDL_Rect own{image.offset[0], image.offset[1], image.limit[0], image.limit[1]};
    if (!kit::detail::RectWithin(own, s.srcX, s.srcY, s.srcWidth, s.srcHeight, rect)) return false;
    x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    width = image.size[0], height = image.size[1];
    return true;
  }
#endif
};

// The sprite's four vertices: its corners, the colour, and the texture edges.
inline void WriteQuad(SDL_Vertex* quad, const SpriteRecord& s, uint32_t colorBits, const SourceEdges& source) {
#if defined(__SSE2__)
  static_assert(sizeof(SDL_Vertex) == 20 && sizeof(SDL_Color) == 4);
  const __m128 e = source.edges;
  const __m128 uv01 = _mm_shuffle_ps(e, e, _MM_SHUFFLE(1, 2, 1, 0));  // u0 v0 u1 v0
  const __m128 uv23 = _mm_shuffle_ps(e, e, _MM_SHUFFLE(3, 0, 3, 2));  // u1 v1 u0 v1
  const __m128 xy01 = _mm_loadu_ps(s.xy), xy23 = _mm_loadu_ps(s.xy + 4);
  auto* out = reinterpret_cast<float*>(quad);
  for (int i = 0; i < 4; ++i) std::memcpy(out + i * 5 + 2, &colorBits, 4);
  _mm_storel_pi(reinterpret_cast<__m64*>(out + 0), xy01);
  _mm_storeh_pi(reinterpret_cast<__m64*>(out + 5), xy01);
  _mm_storel_pi(reinterpret_cast<__m64*>(out + 10), xy23);
  _mm_storeh_pi(reinterpret_cast<__m64*>(out + 15), xy23);
  _mm_storel_pi(reinterpret_cast<__m64*>(out + 3), uv01);
  _mm_storeh_pi(reinterpret_cast<__m64*>(out + 8), uv01);
  _mm_storel_pi(reinterpret_cast<__m64*>(out + 13), uv23);
  _mm_storeh_pi(reinterpret_cast<__m64*>(out + 18), uv23);
#else
  SDL_Color color;
  std::memcpy(&color, &colorBits, sizeof color);
  const float u0 = source.x / source.width, u1 = (source.x + source.w) / source.width;
  const float v0 = source.y / source.height, v1 = (source.y + source.h) / source.height;
  quad[0] = {SDL_FPoint{s.xy[0], s.xy[1]}, color, SDL_FPoint{u0, v0}};
  quad[1] = {SDL_FPoint{s.xy[2], s.xy[3]}, color, SDL_FPoint{u1, v0}};
  quad[2] = {SDL_FPoint{s.xy[4], s.xy[5]}, color, SDL_FPoint{u1, v1}};
  quad[3] = {SDL_FPoint{s.xy[6], s.xy[7]}, color, SDL_FPoint{u0, v1}};
#endif
}

// DrawSprites past its checks, with logging fixed for the whole call so the loop does not ask per sprite.
template <bool kLogging>
int DrawSpriteRecords(const SpriteRecord* sprites, int count) {
  SpriteImageMemo memo;
  kit::detail::SdlBlendMode(0);  // fills the table SpriteBlend reads
  SpriteBlend blend;
  blend.Set(drawState.blendMode);
  blend.paramBits = static_cast<uint32_t>(drawState.blendParam) << 24;
  const bool software = kit::detail::quadRuns.software;
  kit::detail::QuadAdder runs;
  int skipped = 0;
  for (const SpriteRecord *s = sprites, *end = sprites + count; s != end; ++s) {
    runs.MakeRoom();
    // Most sprites keep the mode in force (always a kit mode) and change the parameter at most.
    if (s->blendMode == blend.mode) {
      blend.paramBits = s->color & 0xFF000000u;
    } else if (kit::detail::IsKitBlendMode(s->blendMode)) {
      blend.Set(s->blendMode);
      blend.paramBits = s->color & 0xFF000000u;
    }
    const SpriteImageMemo::Entry* found = s->image != -1 ? memo.Find(s->image, runs) : nullptr;
    SourceEdges edges;
    if (!found || !edges.Make(*found, *s)) {
      ++skipped;
      continue;
    }
    const SpriteImageMemo::Entry& image = *found;
    const uint32_t color = blend.ColorBits(s->color);
    SDL_Vertex* quad = runs.Add(image.owner, image.texture, blend.RunModes(s->filter));
    WriteQuad(quad, *s, color, edges);
    if (software) {
      runs.Save();
      kit::detail::EndSoftwareQuad();
      runs.Load();
    }
    if (kLogging) {
      const SDL_Rect rect{image.offset[0] + s->srcX, image.offset[1] + s->srcY, s->srcWidth, s->srcHeight};
      LogSprite(*s, blend.mode, blend.Param(), *image.image, rect);
    }
  }
  runs.Save();
  drawState.blendMode = blend.mode;
  drawState.blendParam = blend.Param();
  const int drawn = count - skipped;
  if (drawn > 0) kit::detail::NoteDrawing();
  return drawn;
}

}  // namespace

// QueueImageQuad for each sprite with the state kept in locals: the image comes from the memo with its
// texture, the blend's SDL mode and colour rules from SpriteBlend and the brightness straight from the
// record, and the draw state is written back once, as the last sprite leaves it (the draw log, written per
// sprite, reads it).
int DrawSprites(const SpriteRecord* sprites, int count) {
  if (count <= 0) return 0;
  SDL_Renderer* renderer = kit::detail::TheRenderer();
  if (!renderer) {
    for (int i = 0; i < count; ++i) ApplySpriteState(sprites[i]);
    return 0;
  }
  kit::detail::ReadyQuadRuns(renderer);
  const int drawn = kit::detail::drawLogging ? DrawSpriteRecords<true>(sprites, count) : DrawSpriteRecords<false>(sprites, count);
  ApplySpriteState(sprites[count - 1]);
  return drawn;
}

}  // namespace kit
