// The kit's drawing: draw state, draw target, clearing, image quadrilaterals (sent in runs through
// kit/internal/draw_batch.h), circular gauges and boxes, made into the renderer operations of
// kit/internal/render_ops.h, with the draw log of kit/testing/draw_log.h.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kit/dx_graphics.h"
#include "kit/internal/blend_modes.h"
#include "kit/internal/draw_batch.h"
#include "kit/internal/image_object.h"
#include "kit/internal/render_core.h"
#include "kit/internal/render_ops.h"
#include "kit/internal/sprite_image.h"
#include "kit/testing/draw_log.h"

namespace {

struct DrawState {
  int blendMode = kDxBlendNone;
  int blendParam = 255;
  int red = 255, green = 255, blue = 255;
  int filter = 0;
  float depth = 0;  // recorded only: draw order is call order
  int clearRed = 0, clearGreen = 0, clearBlue = 0, clearAlpha = 0;
  int target = kDxBackBuffer;
  // The blend above in SDL terms, worked out again only after a change (the game sets the same state
  // before every sprite).
  kit::detail::ResolvedBlend resolved;
  bool resolvedValid = false;
};

DrawState drawState;
bool logging = false;

// The SDL blend modes of the kit modes for the current renderer (which custom modes it takes), worked out
// on first use rather than for every sprite; emptied with the draw state, so a new renderer asks again.
struct BlendModeTable {
  bool filled = false;
  SDL_BlendMode modes[16];
};
BlendModeTable blendModes;

SDL_BlendMode SdlBlendMode(int mode) {
  if (!blendModes.filled) {
    for (int m = 0; m < 16; ++m) blendModes.modes[m] = kit::detail::ResolveBlendMode(m);
    blendModes.filled = true;
  }
  return blendModes.modes[mode & 15];
}
std::vector<kit::testing::DrawCall> drawLog;

const kit::detail::ResolvedBlend& CurrentBlend() {
  if (!drawState.resolvedValid) {
    drawState.resolved =
        kit::detail::ResolveBlend(drawState.blendMode, drawState.blendParam, drawState.red, drawState.green, drawState.blue);
    drawState.resolvedValid = true;
  }
  return drawState.resolved;
}

kit::testing::DrawCall StateCall(const char* op, int handle) {
  kit::testing::DrawCall call;
  call.op = op;
  call.handle = handle;
  call.blendMode = drawState.blendMode;
  call.blendParam = drawState.blendParam;
  call.red = drawState.red;
  call.green = drawState.green;
  call.blue = drawState.blue;
  call.filter = drawState.filter;
  call.depth = drawState.depth;
  return call;
}

// rect is the part of the image's texture drawn: the image's own, or a rectangle cut from it.
void LogImageCall(kit::testing::DrawCall call, const kit::detail::ImageObject& image, const SDL_Rect& rect) {
  // Images made by the loaders carry no root of their own: they are their own source.
  call.source = image.rootHandle >= 0 ? image.rootHandle : call.handle;
  call.srcX = rect.x;
  call.srcY = rect.y;
  call.srcW = rect.w;
  call.srcH = rect.h;
  drawLog.push_back(std::move(call));
}

SDL_ScaleMode CurrentScaleMode() { return drawState.filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest; }

SDL_FPoint TexCoord(const kit::detail::ImageObject& image, const SDL_Rect& rect, float fx, float fy) {
  const float tw = static_cast<float>(image.texture->Width());
  const float th = static_cast<float>(image.texture->Height());
  return SDL_FPoint{(rect.x + fx * rect.w) / tw, (rect.y + fy * rect.h) / th};
}

// Queues the rect of the image's texture into the quadrilateral, logged under the handle given.
int QueueImageQuad(const float (&xs)[4], const float (&ys)[4], int handle, const kit::detail::ImageObject& image,
                   const SDL_Rect& rect) {
  SDL_Texture* texture = image.texture->Texture();
  if (!texture) return -1;
  const kit::detail::ResolvedBlend& blend = CurrentBlend();
  // The rectangle's edges in texture units: the values TexCoord gives at its corners, four divisions a quad.
  const float tw = static_cast<float>(image.texture->Width()), th = static_cast<float>(image.texture->Height());
  const float u0 = rect.x / tw, u1 = (rect.x + rect.w) / tw, v0 = rect.y / th, v1 = (rect.y + rect.h) / th;
  kit::detail::ReadyQuadRuns(kit::detail::TheRenderer());
  SDL_Vertex* quad =
      kit::detail::AddTexturedQuad(image.texture.get(), texture, kit::detail::RunModes(blend.mode, CurrentScaleMode()));
  quad[0] = {SDL_FPoint{xs[0], ys[0]}, blend.color, SDL_FPoint{u0, v0}};
  quad[1] = {SDL_FPoint{xs[1], ys[1]}, blend.color, SDL_FPoint{u1, v0}};
  quad[2] = {SDL_FPoint{xs[2], ys[2]}, blend.color, SDL_FPoint{u1, v1}};
  quad[3] = {SDL_FPoint{xs[3], ys[3]}, blend.color, SDL_FPoint{u0, v1}};
  kit::detail::EndTexturedQuad();
  kit::detail::NoteDrawing();
  if (logging) {
    auto call = StateCall("quad", handle);
    std::copy(xs, xs + 4, call.x);
    std::copy(ys, ys + 4, call.y);
    LogImageCall(std::move(call), image, rect);
  }
  return 0;
}

}  // namespace

namespace kit::detail {

void ResetDrawState() {
  DiscardTexturedQuads();
  DropImageCache();
  drawState = DrawState();
  blendModes = BlendModeTable();
}

}  // namespace kit::detail

int DxSetDrawTarget(int handle) {
  if (!kit::detail::TheRenderer()) return -1;
  kit::detail::FlushTexturedQuads();
  if (handle == kDxBackBuffer) {
    kit::detail::SelectTarget(nullptr);
    drawState.target = handle;
    return 0;
  }
  auto image = kit::detail::FindImage(handle);
  if (!image || !image->texture->IsRenderTarget()) return -1;
  if (!image->texture->Texture() || !kit::detail::SelectTarget(image->texture->Hold())) return -1;
  drawState.target = handle;
  return 0;
}

int DxSetClearColor(int red, int green, int blue, int alpha) {
  drawState.clearRed = std::clamp(red, 0, 255);
  drawState.clearGreen = std::clamp(green, 0, 255);
  drawState.clearBlue = std::clamp(blue, 0, 255);
  drawState.clearAlpha = std::clamp(alpha, 0, 255);
  return 0;
}

int DxClearDrawTarget(const void* rect) {
  if (!kit::detail::TheRenderer() || rect) return -1;
  kit::detail::FlushTexturedQuads();
  kit::detail::NoteDrawing();
  // Only a render target with alpha takes the clear alpha; anything else is cleared opaque.
  int alpha = 255;
  if (drawState.target != kDxBackBuffer) {
    auto image = kit::detail::FindImage(drawState.target);
    if (image && image->texture->HasAlpha()) alpha = drawState.clearAlpha;
  }
  const SDL_Color color{static_cast<Uint8>(drawState.clearRed), static_cast<Uint8>(drawState.clearGreen),
                        static_cast<Uint8>(drawState.clearBlue), static_cast<Uint8>(alpha)};
  if (!kit::detail::ClearTarget(color)) return -1;
  if (logging) {
    auto call = StateCall("clear", drawState.target);
    call.color = static_cast<uint32_t>(alpha) << 24 | drawState.clearRed << 16 | drawState.clearGreen << 8 | drawState.clearBlue;
    drawLog.push_back(std::move(call));
  }
  return 0;
}

int DxSetBlendMode(int mode, int param) {
  if (!kit::detail::IsKitBlendMode(mode)) return -1;
  param = std::clamp(param, 0, 255);
  if (mode != drawState.blendMode || param != drawState.blendParam) drawState.resolvedValid = false;
  drawState.blendMode = mode;
  drawState.blendParam = param;
  return 0;
}

int DxSetDrawBrightness(int red, int green, int blue) {
  red = std::clamp(red, 0, 255);
  green = std::clamp(green, 0, 255);
  blue = std::clamp(blue, 0, 255);
  if (red != drawState.red || green != drawState.green || blue != drawState.blue) drawState.resolvedValid = false;
  drawState.red = red;
  drawState.green = green;
  drawState.blue = blue;
  return 0;
}

int DxSetDrawFilter(int filter) {
  drawState.filter = filter != 0 ? 1 : 0;
  return 0;
}

int DxSetDrawDepth(float depth) {
  drawState.depth = depth;
  return 0;
}

int DxDrawImageQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int image,
                    int) {
  std::shared_ptr<kit::detail::ImageObject> held;
  kit::detail::ImageObject* object = kit::detail::FindImageForDrawing(image, held);
  if (!kit::detail::TheRenderer() || !object) return -1;
  const float xs[4] = {x1, x2, x3, x4}, ys[4] = {y1, y2, y3, y4};
  return QueueImageQuad(xs, ys, image, *object, object->rect);
}

namespace {

// The texture rectangle of (x, y, w, h) within an image's own rectangle r; false when it is empty or reaches
// outside, where it would sample neighbouring atlas pixels or beyond the texture.
inline bool RectWithin(const SDL_Rect& r, int x, int y, int w, int h, SDL_Rect& out) {
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x > r.w - w || y > r.h - h) return false;
  out = SDL_Rect{r.x + x, r.y + y, w, h};
  return true;
}

}  // namespace

namespace kit {

int DrawImageRectQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int image,
                      int srcX, int srcY, int srcWidth, int srcHeight) {
  std::shared_ptr<kit::detail::ImageObject> held;
  kit::detail::ImageObject* object = kit::detail::FindImageForDrawing(image, held);
  SDL_Rect rect;
  if (!kit::detail::TheRenderer() || !object || !RectWithin(object->rect, srcX, srcY, srcWidth, srcHeight, rect)) return -1;
  const float xs[4] = {x1, x2, x3, x4}, ys[4] = {y1, y2, y3, y4};
  return QueueImageQuad(xs, ys, image, *object, rect);
}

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
    runModes = kit::detail::RunModes(blendModes.modes[newMode & 15], SDL_ScaleModeNearest);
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
  auto call = StateCall("quad", sprite.image);
  for (int i = 0; i < 4; ++i) {
    call.x[i] = sprite.xy[2 * i];
    call.y[i] = sprite.xy[2 * i + 1];
  }
  LogImageCall(std::move(call), image, rect);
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
    if (!RectWithin(own, s.srcX, s.srcY, s.srcWidth, s.srcHeight, rect)) return false;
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
  SdlBlendMode(0);  // fills the table SpriteBlend reads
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
  const int drawn = logging ? DrawSpriteRecords<true>(sprites, count) : DrawSpriteRecords<false>(sprites, count);
  ApplySpriteState(sprites[count - 1]);
  return drawn;
}

}  // namespace kit

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The point where the ray from the centre at a fraction t of a clockwise turn from 12 o'clock leaves the
// box of half sizes hw, hh.
SDL_FPoint GaugeEdge(double t, double hw, double hh) {
  const double dx = std::sin(t * kTwoPi), dy = -std::cos(t * kTwoPi);
  double k = 1e30;
  if (std::fabs(dx) > 1e-12) k = std::min(k, hw / std::fabs(dx));
  if (std::fabs(dy) > 1e-12) k = std::min(k, hh / std::fabs(dy));
  return SDL_FPoint{static_cast<float>(dx * k), static_cast<float>(dy * k)};
}

// The sector is a fan from the centre through the start, every box corner inside it, and the end, so its
// outline follows the box edges exactly. Returns the number of vertices; indexCount gets 3 per triangle.
int BuildGaugeFan(const kit::detail::ImageObject& image, const SDL_Rect& rect, int x, int y, double start, double end,
                  double hw, double hh, SDL_Color color, SDL_Vertex (&vertices)[7], int (&indices)[15],
                  int& indexCount) {
  const double corner = std::atan2(hw, hh) / kTwoPi;
  const double stops[6] = {start, corner, 0.5 - corner, 0.5 + corner, 1 - corner, end};
  int count = 0;
  auto add = [&](SDL_FPoint offset) {
    const float fx = static_cast<float>(offset.x / (2 * hw) + 0.5), fy = static_cast<float>(offset.y / (2 * hh) + 0.5);
    vertices[count++] = {SDL_FPoint{x + offset.x, y + offset.y}, color, TexCoord(image, rect, fx, fy)};
  };
  add(SDL_FPoint{0, 0});
  for (double t : stops)
    if (t == start || t == end || (t > start && t < end)) add(GaugeEdge(t, hw, hh));
  int n = 0;
  for (int i = 1; i + 1 < count; ++i) {
    indices[n++] = 0;
    indices[n++] = i;
    indices[n++] = i + 1;
  }
  indexCount = n;
  return count;
}

}  // namespace

namespace {

// The gauge over the rect of the image's texture, logged under the handle given.
int DrawGauge(int x, int y, double endPercent, int handle, kit::detail::ImageObject& image, const SDL_Rect& rect,
              double startPercent, double scale) {
  kit::detail::FlushTexturedQuads();
  kit::detail::NoteDrawing();
  const double start = std::clamp(startPercent, 0.0, 100.0) / 100.0;
  const double end = std::clamp(endPercent, 0.0, 100.0) / 100.0;
  const double hw = rect.w * scale / 2, hh = rect.h * scale / 2;
  if (end > start && hw > 0 && hh > 0) {
    const kit::detail::ResolvedBlend& blend = CurrentBlend();
    if (!image.texture->Texture()) return -1;
    SDL_Vertex vertices[7];
    int indices[15];
    int indexCount = 0;
    const int count = BuildGaugeFan(image, rect, x, y, start, end, hw, hh, blend.color, vertices, indices, indexCount);
    if (!kit::detail::DrawFan(image.texture->Hold(), blend.mode, CurrentScaleMode(), vertices, count, indices,
                              indexCount))
      return -1;
  }
  if (logging) {
    auto call = StateCall("gauge", handle);
    call.x[0] = static_cast<float>(x);
    call.y[0] = static_cast<float>(y);
    call.x[1] = static_cast<float>(startPercent);
    call.x[2] = static_cast<float>(endPercent);
    call.x[3] = static_cast<float>(scale);
    LogImageCall(std::move(call), image, rect);
  }
  return 0;
}

}  // namespace

int DxDrawImageCircleGauge(int x, int y, double endPercent, int image, double startPercent, double scale) {
  std::shared_ptr<kit::detail::ImageObject> held;
  kit::detail::ImageObject* object = kit::detail::FindImageForDrawing(image, held);
  if (!kit::detail::TheRenderer() || !object) return -1;
  return DrawGauge(x, y, endPercent, image, *object, object->rect, startPercent, scale);
}

int kit::DrawImageRectCircleGauge(int x, int y, double endPercent, int image, int srcX, int srcY, int srcWidth,
                                  int srcHeight, double startPercent, double scale) {
  std::shared_ptr<kit::detail::ImageObject> held;
  kit::detail::ImageObject* object = kit::detail::FindImageForDrawing(image, held);
  SDL_Rect rect;
  if (!kit::detail::TheRenderer() || !object || !RectWithin(object->rect, srcX, srcY, srcWidth, srcHeight, rect)) return -1;
  return DrawGauge(x, y, endPercent, image, *object, rect, startPercent, scale);
}

int DxDrawBox(int x1, int y1, int x2, int y2, uint32_t color, int fill) {
  if (!kit::detail::TheRenderer()) return -1;
  kit::detail::FlushTexturedQuads();
  kit::detail::NoteDrawing();
  const kit::detail::ResolvedBlend& blend = CurrentBlend();
  auto channel = [&](int shift, Uint8 brightness) { return static_cast<Uint8>(((color >> shift) & 0xFF) * brightness / 255); };
  const SDL_Color drawn{channel(16, blend.color.r), channel(8, blend.color.g), channel(0, blend.color.b),
                        channel(24, blend.color.a)};
  const SDL_Rect rect{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
  if (!kit::detail::DrawBox(blend.mode, drawn, rect, fill != 0)) return -1;
  if (logging) {
    auto call = StateCall("box", -1);
    const float l = static_cast<float>(x1), t = static_cast<float>(y1), r = static_cast<float>(x2), b = static_cast<float>(y2);
    const float xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
    std::copy(xs, xs + 4, call.x);
    std::copy(ys, ys + 4, call.y);
    call.color = color;
    call.filled = fill ? 1 : 0;
    drawLog.push_back(std::move(call));
  }
  return 0;
}

namespace kit::testing {

void StartDrawLog() {
  drawLog.clear();
  logging = true;
}

void StopDrawLog() { logging = false; }

const std::vector<DrawCall>& DrawLog() { return drawLog; }

void ClearDrawLog() { drawLog.clear(); }

void PrintTo(const DrawCall& call, std::ostream* out) {
  *out << call.op << " handle " << call.handle << " corners";
  for (int i = 0; i < 4; ++i) *out << " (" << call.x[i] << ", " << call.y[i] << ")";
  *out << " blend " << call.blendMode << "/" << call.blendParam << " bright " << call.red << "," << call.green
       << "," << call.blue << " filter " << call.filter << " depth " << call.depth << " color 0x" << std::hex
       << call.color << std::dec;
  if (call.source >= 0)
    *out << " from " << call.source << " (" << call.srcX << ", " << call.srcY << ", " << call.srcW << "x"
         << call.srcH << ")";
}

}  // namespace kit::testing
