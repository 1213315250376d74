// Drawing one queued command: the sprite's four corners on the virtual screen (flip, scale, rotation about the
// sprite's middle), mapped into the window, sent to the kit as one record with the draw state from the image
// set and colour.
#include <cstddef>
#include <iterator>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/angles_random.h"
#include "engine/cell_clip.h"
#include "engine/dot_tables.h"
#include "engine/draw_queue.h"
#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "kit/dx_graphics.h"

namespace {

struct Corners {
  float xy[8];  // x and y in turn: top-left, top-right, bottom-right, bottom-left
};

Corners FromEdges(float left, float top, float right, float bottom) {
  return Corners{{left, top, right, top, right, bottom, left, bottom}};
}

void ApplyFlip(float& left, float& top, float& right, float& bottom, int flip) {
  if (flip == 1 || flip == 3) { left = -left; right = -right; }
  if (flip == 2 || flip == 3) { top = -top; bottom = -bottom; }
}

// Turns the corners about the origin: x * cos - y * sin and x * sin + y * cos, two corners at a time where SSE2
// is there. The same values either way: x * cos + y * -sin is x * cos - y * sin, and the sum of two products
// is the same in either order. Inline, so unturned corners stay in registers.
[[gnu::always_inline]] inline void Rotate(Corners& c, int angle) {
  const float s = Sin16(angle), co = Sin16(angle + 16384);
#if defined(__SSE2__)
  const __m128 cos = _mm_set1_ps(co), sin = _mm_setr_ps(-s, s, -s, s);
  for (int half = 0; half < 8; half += 4) {
    const __m128 xy = _mm_loadu_ps(c.xy + half);
    const __m128 yx = _mm_shuffle_ps(xy, xy, _MM_SHUFFLE(2, 3, 0, 1));
    _mm_storeu_ps(c.xy + half, _mm_add_ps(_mm_mul_ps(xy, cos), _mm_mul_ps(yx, sin)));
  }
#else
  for (int i = 0; i < 8; i += 2) {
    const float x = c.xy[i], y = c.xy[i + 1];
    c.xy[i] = x * co - y * s;
    c.xy[i + 1] = x * s + y * co;
  }
#endif
}

// Virtual-screen pixels to window pixels: scaled by k, then offset by the letterbox. Read once a queue
// (nothing the queue runs changes them) rather than once a sprite.
struct WindowMap {
  float k, x, y;
#if defined(__SSE2__)
  __m128 ks;       // k in every lane
  __m128 offsets;  // x, y, x, y
#endif
};

WindowMap CurrentWindowMap() {
  WindowMap map;
  map.k = float(g_RenderWidthFactor * g_ScreenScale);
  map.x = g_LetterboxX;
  map.y = g_LetterboxY;
#if defined(__SSE2__)
  map.ks = _mm_set1_ps(map.k);
  map.offsets = _mm_setr_ps(map.x, map.y, map.x, map.y);
#endif
  return map;
}

// An offset on the virtual screen: x and y in the two low lanes where SSE2 is there.
#if defined(__SSE2__)
using Offset = __m128;
inline Offset MakeOffset(float dx, float dy) { return _mm_setr_ps(dx, dy, 0.0f, 0.0f); }
#else
struct Offset {
  float x, y;
};
inline Offset MakeOffset(float dx, float dy) { return Offset{dx, dy}; }
#endif

// The corners offset by d and mapped into the window, (c + d) * k + offset: two corners at a time where SSE2
// is there, the same float operations on the same values either way.
void MapCorners(kit::SpriteRecord& sprite, const Corners& c, Offset d, const WindowMap& map) {
#if defined(__SSE2__)
  const __m128 dd = _mm_movelh_ps(d, d);  // dx, dy, dx, dy
  for (int half = 0; half < 8; half += 4) {
    const __m128 xy = _mm_add_ps(_mm_loadu_ps(c.xy + half), dd);
    _mm_storeu_ps(sprite.xy + half, _mm_add_ps(_mm_mul_ps(xy, map.ks), map.offsets));
  }
#else
  for (int i = 0; i < 8; i += 2) {
    sprite.xy[i] = (c.xy[i] + d.x) * map.k + map.x;
    sprite.xy[i + 1] = (c.xy[i + 1] + d.y) * map.k + map.y;
  }
#endif
}

// Offsets the corners by (dx, dy), maps them into the window and aims the sprite at the rectangle of image
// `source`, drawn straight from its texture (no sub-image handle per sprite). False for no image.
bool PlaceQuad(kit::SpriteRecord& sprite, const Corners& c, float dx, float dy, const WindowMap& map, int source,
               int sx, int sy, int sw, int sh) {
  if (source == -1) return false;
  MapCorners(sprite, c, MakeOffset(dx, dy), map);
  sprite.image = source;
  sprite.srcX = sx;
  sprite.srcY = sy;
  sprite.srcWidth = sw;
  sprite.srcHeight = sh;
  return true;
}

// The source rectangle in whole pixels, each edge truncated as int() truncates it: all four at once where SSE2
// is there (the same conversion instruction, so the same values, out-of-range ones included).
inline void SetSourceRect(kit::SpriteRecord& sprite, const SpriteRect& r) {
#if defined(__SSE2__)
  static_assert(offsetof(SpriteRect, h) == 3 * sizeof(float) &&
                offsetof(kit::SpriteRecord, srcHeight) == offsetof(kit::SpriteRecord, srcX) + 3 * sizeof(int));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&sprite.srcX), _mm_cvttps_epi32(_mm_loadu_ps(&r.x)));
#else
  sprite.srcX = int(r.x);
  sprite.srcY = int(r.y);
  sprite.srcWidth = int(r.w);
  sprite.srcHeight = int(r.h);
#endif
}

#if defined(__SSE2__)
// The unturned corners and the middle of a whole image, both axes at once: the half sizes and edges in float,
// the scale, the scaled edges and the middle in double, rounded to float where the scalar form rounds them.
[[gnu::always_inline]] inline void WholeImageCorners(const WholeImageBody& body, Corners& c, Offset& mid) {
  static_assert(offsetof(SpriteRect, h) == offsetof(SpriteRect, w) + sizeof(float));
  // w, h, w, h, the pair read as one
  const __m128 wh = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&body.Source.w)));
  const __m128 size = _mm_movelh_ps(wh, wh);
  const __m128 half = _mm_div_ps(size, _mm_set1_ps(2.0f));
  alignas(16) static constexpr float kSign[4] = {-0.0f, -0.0f, -0.0f, -0.0f};
  const __m128 sign = _mm_load_ps(kSign);
  // left, top, right, bottom: -w / 2, -h / 2, w - w / 2, h - h / 2 (negating is exact either side of the division)
  __m128 edges = _mm_shuffle_ps(_mm_xor_ps(half, sign), _mm_sub_ps(size, half), _MM_SHUFFLE(1, 0, 1, 0));
  // The sign bits a flip turns over, lanes x, y, x, y: none for a flip outside 0-3, as ApplyFlip.
  alignas(16) static constexpr uint32_t kFlipSigns[4][4] = {
      {0, 0, 0, 0}, {0x80000000u, 0, 0x80000000u, 0}, {0, 0x80000000u, 0, 0x80000000u},
      {0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u}};
  const unsigned flip = static_cast<unsigned>(body.Flip) < 4 ? static_cast<unsigned>(body.Flip) : 0;
  edges = _mm_xor_ps(edges, _mm_load_ps(reinterpret_cast<const float*>(kFlipSigns[flip])));
  const __m128d sizeD = _mm_cvtps_pd(size);
  const __m128d scale = _mm_div_pd(_mm_setr_pd(body.Destination.w, body.Destination.h), sizeD);
  const __m128 leftTop = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(edges), scale));
  const __m128 rightBottom = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(edges, edges)), scale));
  const __m128 ltrb = _mm_movelh_ps(leftTop, rightBottom);
  _mm_storeu_ps(c.xy, _mm_shuffle_ps(ltrb, ltrb, _MM_SHUFFLE(1, 2, 1, 0)));      // left, top, right, top
  _mm_storeu_ps(c.xy + 4, _mm_shuffle_ps(ltrb, ltrb, _MM_SHUFFLE(3, 0, 3, 2)));  // right, bottom, left, bottom
  const __m128d middle = _mm_add_pd(_mm_setr_pd(body.Destination.x, body.Destination.y),
                                    _mm_div_pd(_mm_mul_pd(scale, sizeD), _mm_set1_pd(2.0)));
  mid = _mm_cvtpd_ps(middle);  // both rounded to float at once, as the scalar form rounds each
}
#else
[[gnu::always_inline]] inline void WholeImageCorners(const WholeImageBody& body, Corners& c, Offset& mid) {
  const float w = body.Source.w, h = body.Source.h;
  float left = -w / 2, right = w - w / 2, top = -h / 2, bottom = h - h / 2;
  ApplyFlip(left, top, right, bottom, body.Flip);
  const double scaleX = double(body.Destination.w) / w, scaleY = double(body.Destination.h) / h;
  c = FromEdges(float(left * scaleX), float(top * scaleY), float(right * scaleX), float(bottom * scaleY));
  mid = MakeOffset(float(body.Destination.x + scaleX * w / 2), float(body.Destination.y + scaleY * h / 2));
}
#endif

// Inlined into the queue's loop: most commands are whole images.
[[gnu::always_inline]] inline bool PlaceWholeImage(const stDrawCommand& command, kit::SpriteRecord& sprite,
                                                   const WindowMap& map) {
  const WholeImageBody& body = command.Image;
  if (command.ImageSet->Handles.empty()) return false;
  Corners c;
  Offset mid;
  WholeImageCorners(body, c, mid);
  if (body.Angle != 0) Rotate(c, body.Angle);
  const int source = command.ImageSet->Handles[0];
  if (source == -1) return false;
  MapCorners(sprite, c, mid, map);
  sprite.image = source;
  SetSourceRect(sprite, body.Source);
  return true;
}

// Places the visible piece of a cell: the w x h source rectangle at (x, y) of image `source`, which sits at
// (ox, oy) in the cell's fw x fh frame; the frame is flipped, scaled and turned about its centre, which lands
// on the body's position (or the frame's top-left does, when the body is not centred).
bool PlaceCellPiece(kit::SpriteRecord& sprite, const SheetCellBody& body, const WindowMap& map, int fw, int fh, int ox,
                    int oy, int source, int x, int y, int w, int h) {
  float left = ox - fw / 2.0f, top = oy - fh / 2.0f, right = left + w, bottom = top + h;
  ApplyFlip(left, top, right, bottom, body.Flip);
  Corners c = FromEdges(left * body.ScaleX, top * body.ScaleY, right * body.ScaleX, bottom * body.ScaleY);
  if (body.Angle != 0) Rotate(c, body.Angle);
  float dx = body.X, dy = body.Y;
  if (!body.Centered) { dx += body.ScaleX * fw / 2.0f; dy += body.ScaleY * fh / 2.0f; }
  return PlaceQuad(sprite, c, dx, dy, map, source, x, y, w, h);
}

// A cell of a set without a cell table: the cell's whole image at the position, clipped by the fractions
// of its own size (cell_clip.h), scaled and placed like a sheet cell with no trim.
bool PlaceUncutCell(const stDrawCommand& command, kit::SpriteRecord& sprite, const WindowMap& map) {
  const SheetCellBody& body = command.Cell;
  int fw = 0, fh = 0;
  if (DxGetImageSize(command.ImageSet->Handles[body.Cell], &fw, &fh) != 0) return false;
  const CellPiece p = ClipUncutCell(fw, fh, body);
  if (p.w <= 0 || p.h <= 0) return false;
  return PlaceCellPiece(sprite, body, map, fw, fh, p.offsetX, p.offsetY, command.ImageSet->Handles[0], p.x, p.y, p.w,
                        p.h);
}

bool PlaceSheetCell(const stDrawCommand& command, kit::SpriteRecord& sprite, const WindowMap& map) {
  const stImageSet& set = *command.ImageSet;
  const SheetCellBody& body = command.Cell;
  if (size_t(unsigned(body.Cell)) >= set.Handles.size()) return false;
  if (!set.CellTable) return PlaceUncutCell(command, sprite, map);
  if (size_t(unsigned(body.Cell)) >= set.CellTable->Cells.size()) return false;
  const stSpriteCell& cell = set.CellTable->Cells[body.Cell];
  const CellPiece p = ClipSheetCell(cell, body);
  // Clipped away entirely, or a sheet the set does not hold.
  if (p.w <= 0 || p.h <= 0 || cell.Sheet >= set.Sources.size()) return false;
  return PlaceCellPiece(sprite, body, map, cell.FrameWidth, cell.FrameHeight, p.offsetX, p.offsetY,
                        set.Sources[cell.Sheet], p.x, p.y, p.w, p.h);
}

// Positions are window pixels offset by the letterbox only: gauges are not scaled.
void DrawCircleGauge(const stDrawCommand& command) {
  const CircleGaugeBody& body = command.Gauge;
  const stImageSet& set = *command.ImageSet;
  if (!body.Enabled || set.Handles.empty() || set.Handles[0] == -1) return;
  kit::DrawImageRectCircleGauge(int(body.CenterX + g_LetterboxX), int(body.CenterY + g_LetterboxY), body.EndPercent,
                                set.Handles[0], int(body.Source.x), int(body.Source.y), int(body.Source.w),
                                int(body.Source.h), body.StartPercent, 1.0);
}

// The state a command sets (filter, blend mode with the alpha as its parameter, brightness, depth), which the
// kit takes with the quad in one record. A blend kind with no kit mode leaves the mode in force, as a skipped
// DxSetBlendMode would.
void SetState(const stDrawCommand& command, kit::SpriteRecord& sprite) {
  sprite.filter = command.ImageSet->Filter;  // non-zero: linear
  sprite.blendMode = BlendKindToKitMode(command.ImageSet->BlendKind);
  sprite.color = command.Color;
  sprite.depth = float(command.Priority / 65535.0);
}

// Places a whole image or a cell into the record; a command that draws nothing keeps image -1, so the kit
// sets its state only, as the calls it stands for did.
[[gnu::always_inline]] inline void Place(const stDrawCommand& command, kit::SpriteRecord& sprite,
                                         const WindowMap& map) {
  bool placed = false;
  if (command.Type == kDrawWholeImage)
    placed = PlaceWholeImage(command, sprite, map);
  else if (command.Type == kDrawSheetCell)
    placed = PlaceSheetCell(command, sprite, map);
  if (!placed) sprite.image = -1;
}

// Records gathered for the kit, sent in one call a batch: Send takes the one past the last filled, and
// returns where the next batch starts.
struct SpriteBatch {
  static constexpr int kSize = 64;
  kit::SpriteRecord sprites[kSize];

  kit::SpriteRecord* Send(const kit::SpriteRecord* end) {
    kit::DrawSprites(sprites, static_cast<int>(end - sprites));
    return sprites;
  }
};

}  // namespace

void ExecuteDrawCommand(const stDrawCommand& command) {
  if (!command.ImageSet) return;
  kit::SpriteRecord sprite;
  SetState(command, sprite);
  if (command.Type == kDrawCircleGauge) {
    kit::SetSpriteState(sprite);
    return DrawCircleGauge(command);
  }
  Place(command, sprite, CurrentWindowMap());
  kit::DrawSprite(sprite);
}

// As ExecuteDrawCommand for each command in DrawOrder, the sprites sent to the kit in batches; a gauge sends
// the batch before it, so the draw order holds.
void ExecuteDrawQueue() {
  kit::StartImageCache();
  SpriteBatch batch;
  kit::SpriteRecord* next = batch.sprites;  // a local, so it stays in a register
  const WindowMap map = CurrentWindowMap();
  for (uint32_t index : DrawOrder()) {
    const stDrawCommand& command = g_DrawQueue[index];
    if (!command.ImageSet) continue;
    if (command.Type == kDrawCircleGauge) {
      next = batch.Send(next);
      ExecuteDrawCommand(command);
      continue;
    }
    SetState(command, *next);
    Place(command, *next, map);
    if (++next == std::end(batch.sprites)) next = batch.Send(next);
  }
  batch.Send(next);
  kit::StopImageCache();
}
