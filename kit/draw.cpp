// The kit's drawing: draw state, draw target, clearing and image quadrilaterals (sent in runs through
// kit/internal/draw_batch.h), made into the renderer operations of kit/internal/render_ops.h, with the draw
// log of kit/testing/draw_log.h. Sprite records are drawn in draw_sprites.cpp, gauges and boxes in
// draw_shapes.cpp, over the state of kit/internal/draw_state.h.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/dx_graphics.h"
#include "kit/internal/blend_modes.h"
#include "kit/internal/draw_batch.h"
#include "kit/internal/draw_state.h"
#include "kit/internal/image_object.h"
#include "kit/internal/render_core.h"
#include "kit/internal/render_ops.h"
#include "kit/testing/draw_log.h"

namespace kit::detail {

// The current kit draw state, read by StateCall and changed by the Dx setters below.
DrawState drawState;
BlendModeTable blendModes;
bool drawLogging = false;
std::vector<kit::testing::DrawCall> drawLog;

// The table is filled on first use and emptied by ResetDrawState, so the next call resolves again
// against the renderer present then. The mode is masked to 0..15, so 16 reads entry 0.
SDL_BlendMode SdlBlendMode(int mode) {
  if (!blendModes.filled) {
    for (int m = 0; m < 16; ++m) blendModes.modes[m] = ResolveBlendMode(m);
    blendModes.filled = true;
  }
  return blendModes.modes[mode & 15];
}

// A log record holding the current draw state. Callers add the corners, colour and source.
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

void LogImageCall(kit::testing::DrawCall call, const ImageObject& image, const SDL_Rect& rect) {
  // Images made by the loaders carry no root of their own: they are their own source.
  call.source = image.rootHandle >= 0 ? image.rootHandle : call.handle;
  call.srcX = rect.x;
  call.srcY = rect.y;
  call.srcW = rect.w;
  call.srcH = rect.h;
  drawLog.push_back(std::move(call));
}

// Queued quads are discarded, not flushed, and the image cache is dropped before the state and
// mode table return to their defaults.
void ResetDrawState() {
  DiscardTexturedQuads();
  DropImageCache();
  drawState = DrawState();
  blendModes = BlendModeTable();
}

}  // namespace kit::detail

using kit::detail::drawLog;
using kit::detail::drawLogging;
using kit::detail::drawState;

namespace {

// Queues the rect of the image's texture into the quadrilateral, logged under the handle given.
int QueueImageQuad(const float (&xs)[4], const float (&ys)[4], int handle, const kit::detail::ImageObject& image,
                   const SDL_Rect& rect) {
  SDL_Texture* texture = image.texture->Texture();
  // With no texture nothing is queued or logged.
  if (!texture) return -1;
  const kit::detail::ResolvedBlend& blend = kit::detail::CurrentBlend();
  // The rectangle's edges in texture units: the values the gauges' TexCoord gives at its corners, four
  // divisions a quad.
  const float tw = static_cast<float>(image.texture->Width()), th = static_cast<float>(image.texture->Height());
  // Example: rect x 100, w 50 in a 400-wide texture gives u0 0.25 and u1 0.375.
  const float u0 = rect.x / tw, u1 = (rect.x + rect.w) / tw, v0 = rect.y / th, v1 = (rect.y + rect.h) / th;
  kit::detail::ReadyQuadRuns(kit::detail::TheRenderer());
  const uint64_t modes = kit::detail::RunModes(blend.mode, kit::detail::CurrentScaleMode());
  SDL_Vertex* quad = kit::detail::AddTexturedQuad(image.texture.get(), texture, modes);
  // Corners 1..4 take the source's top-left, top-right, bottom-right and bottom-left. Every vertex
  // carries the same resolved blend colour.
  quad[0] = {SDL_FPoint{xs[0], ys[0]}, blend.color, SDL_FPoint{u0, v0}};
  quad[1] = {SDL_FPoint{xs[1], ys[1]}, blend.color, SDL_FPoint{u1, v0}};
  quad[2] = {SDL_FPoint{xs[2], ys[2]}, blend.color, SDL_FPoint{u1, v1}};
  quad[3] = {SDL_FPoint{xs[3], ys[3]}, blend.color, SDL_FPoint{u0, v1}};
  kit::detail::EndTexturedQuad();
  kit::detail::NoteDrawing();
  // Only while logging is on. The corners are copied before the source rect is added.
  if (drawLogging) {
    auto call = kit::detail::StateCall("quad", handle);
    std::copy(xs, xs + 4, call.x);
    std::copy(ys, ys + 4, call.y);
    kit::detail::LogImageCall(std::move(call), image, rect);
  }
  return 0;
}

}  // namespace

int DxSetDrawTarget(int handle) {
  if (!kit::detail::TheRenderer()) return -1;
  // Quads already queued are flushed first, so they land on the old target.
  kit::detail::FlushTexturedQuads();
  if (handle == kDxBackBuffer) {
    kit::detail::SelectTarget(nullptr);
    drawState.target = handle;
    return 0;
  }
  auto image = kit::detail::FindImage(handle);
  // On any failure the recorded target stays as it was.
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
  // Only the whole target can be cleared: any rect returns -1. The flush draws earlier quads
  // before the clear covers them.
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
  if (drawLogging) {
    auto call = kit::detail::StateCall("clear", drawState.target);
    // Packed as ARGB. Example: alpha 128 with rgb 10, 20, 30 gives 0x800A141E.
    call.color = static_cast<uint32_t>(alpha) << 24 | drawState.clearRed << 16 | drawState.clearGreen << 8 | drawState.clearBlue;
    drawLog.push_back(std::move(call));
  }
  return 0;
}

int DxSetBlendMode(int mode, int param) {
  // An unknown mode returns -1 and leaves the state unchanged.
  if (!kit::detail::IsKitBlendMode(mode)) return -1;
  param = std::clamp(param, 0, 255);
  // The resolved blend is marked stale only on a real change, so repeating the same settings keeps
  // it. Example: a param of 300 is stored as 255.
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
  // Any nonzero filter is stored as 1.
  drawState.filter = filter != 0 ? 1 : 0;
  return 0;
}

int DxSetDrawDepth(float depth) {
  // In this file the depth reaches only the log.
  drawState.depth = depth;
  return 0;
}

int DxDrawImageQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int image,
                    int) {
  std::shared_ptr<kit::detail::ImageObject> held;
  // held keeps the image alive for the call. The trailing int is ignored.
  kit::detail::ImageObject* object = kit::detail::FindImageForDrawing(image, held);
  if (!kit::detail::TheRenderer() || !object) return -1;
  const float xs[4] = {x1, x2, x3, x4}, ys[4] = {y1, y2, y3, y4};
  // The image's own rect is drawn and logged under the handle given.
  return QueueImageQuad(xs, ys, image, *object, object->rect);
}

namespace kit {

int DrawImageRectQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int image,
                      int srcX, int srcY, int srcWidth, int srcHeight) {
  std::shared_ptr<kit::detail::ImageObject> held;
  SDL_Rect rect;
  // ImageRectForDrawing supplies the sub-rect drawn and logged. The quad is logged under the
  // handle given.
  kit::detail::ImageObject* object =
      kit::detail::ImageRectForDrawing(image, srcX, srcY, srcWidth, srcHeight, held, rect);
  if (!object) return -1;
  const float xs[4] = {x1, x2, x3, x4}, ys[4] = {y1, y2, y3, y4};
  return QueueImageQuad(xs, ys, image, *object, rect);
}

}  // namespace kit

namespace kit::testing {

void StartDrawLog() {
  // Starting a log drops the records of any earlier one.
  drawLog.clear();
  drawLogging = true;
}

void StopDrawLog() { drawLogging = false; }

const std::vector<DrawCall>& DrawLog() { return drawLog; }

void ClearDrawLog() { drawLog.clear(); }

void PrintTo(const DrawCall& call, std::ostream* out) {
  *out << call.op << " handle " << call.handle << " corners";
  for (int i = 0; i < 4; ++i) *out << " (" << call.x[i] << ", " << call.y[i] << ")";
  *out << " blend " << call.blendMode << "/" << call.blendParam << " bright " << call.red << "," << call.green
       << "," << call.blue << " filter " << call.filter << " depth " << call.depth << " color 0x" << std::hex
       << call.color << std::dec;
  // The source part appears only for image calls. std::dec restores decimal after the hex colour,
  // so later output on the stream is not printed in hex.
  if (call.source >= 0)
    *out << " from " << call.source << " (" << call.srcX << ", " << call.srcY << ", " << call.srcW << "x"
         << call.srcH << ")";
}

}  // namespace kit::testing
