// The kit's circular gauges (a fan of triangles cut from an image) and boxes, drawn at once after the pending
// quad runs, over the draw state of kit/internal/draw_state.h.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "kit/dx_graphics.h"
#include "kit/internal/blend_modes.h"
#include "kit/internal/draw_batch.h"
#include "kit/internal/draw_state.h"
#include "kit/internal/image_object.h"
#include "kit/internal/render_core.h"
#include "kit/internal/render_ops.h"
#include "kit/testing/draw_log.h"

using kit::detail::drawLog;
using kit::detail::drawLogging;

namespace {

// The texture coordinates of the point at the fractions (fx, fy) of the rect of the image's texture.
SDL_FPoint TexCoord(const kit::detail::ImageObject& image, const SDL_Rect& rect, float fx, float fy) {
  const float tw = static_cast<float>(image.texture->Width());
  const float th = static_cast<float>(image.texture->Height());
  return SDL_FPoint{(rect.x + fx * rect.w) / tw, (rect.y + fy * rect.h) / th};
}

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

// The gauge over the rect of the image's texture, logged under the handle given.
int DrawGauge(int x, int y, double endPercent, int handle, kit::detail::ImageObject& image, const SDL_Rect& rect,
              double startPercent, double scale) {
  kit::detail::FlushTexturedQuads();
  kit::detail::NoteDrawing();
  const double start = std::clamp(startPercent, 0.0, 100.0) / 100.0;
  const double end = std::clamp(endPercent, 0.0, 100.0) / 100.0;
  const double hw = rect.w * scale / 2, hh = rect.h * scale / 2;
  if (end > start && hw > 0 && hh > 0) {
    const kit::detail::ResolvedBlend& blend = kit::detail::CurrentBlend();
    if (!image.texture->Texture()) return -1;
    SDL_Vertex vertices[7];
    int indices[15];
    int indexCount = 0;
    const int count = BuildGaugeFan(image, rect, x, y, start, end, hw, hh, blend.color, vertices, indices, indexCount);
    if (!kit::detail::DrawFan(image.texture->Hold(), blend.mode, kit::detail::CurrentScaleMode(), vertices, count,
                              indices, indexCount))
      return -1;
  }
  if (drawLogging) {
    auto call = kit::detail::StateCall("gauge", handle);
    call.x[0] = static_cast<float>(x);
    call.y[0] = static_cast<float>(y);
    call.x[1] = static_cast<float>(startPercent);
    call.x[2] = static_cast<float>(endPercent);
    call.x[3] = static_cast<float>(scale);
    kit::detail::LogImageCall(std::move(call), image, rect);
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
  SDL_Rect rect;
  kit::detail::ImageObject* object =
      kit::detail::ImageRectForDrawing(image, srcX, srcY, srcWidth, srcHeight, held, rect);
  if (!object) return -1;
  return DrawGauge(x, y, endPercent, image, *object, rect, startPercent, scale);
}

int DxDrawBox(int x1, int y1, int x2, int y2, uint32_t color, int fill) {
  if (!kit::detail::TheRenderer()) return -1;
  kit::detail::FlushTexturedQuads();
  kit::detail::NoteDrawing();
  const kit::detail::ResolvedBlend& blend = kit::detail::CurrentBlend();
  auto channel = [&](int shift, Uint8 brightness) { return static_cast<Uint8>(((color >> shift) & 0xFF) * brightness / 255); };
  const SDL_Color drawn{channel(16, blend.color.r), channel(8, blend.color.g), channel(0, blend.color.b),
                        channel(24, blend.color.a)};
  const SDL_Rect rect{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
  if (!kit::detail::DrawBox(blend.mode, drawn, rect, fill != 0)) return -1;
  if (drawLogging) {
    auto call = kit::detail::StateCall("box", -1);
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
