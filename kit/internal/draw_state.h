// The draw state the kit's drawing files share: draw.cpp (the state calls, the draw target, clearing, image
// quadrilaterals and the draw log), draw_sprites.cpp (sprite records) and draw_shapes.cpp (circular gauges
// and boxes). Main thread only, as every draw call.
#pragma once

#include <SDL.h>

#include <vector>

#include "kit/dx_graphics.h"
#include "kit/internal/blend_modes.h"
#include "kit/internal/image_object.h"
#include "kit/internal/render_core.h"
#include "kit/testing/draw_log.h"

namespace kit::detail {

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
  ResolvedBlend resolved;
  bool resolvedValid = false;
};
extern DrawState drawState;

// The SDL blend modes of the kit modes for the current renderer (which custom modes it takes), worked out
// on first use rather than for every sprite; emptied with the draw state, so a new renderer asks again.
struct BlendModeTable {
  bool filled = false;
  SDL_BlendMode modes[16];
};
extern BlendModeTable blendModes;
// The SDL blend mode of a kit mode, filling the table first when it is empty.
SDL_BlendMode SdlBlendMode(int mode);

// The draw log of kit/testing/draw_log.h, and whether it is recording.
extern bool drawLogging;
extern std::vector<kit::testing::DrawCall> drawLog;

inline const ResolvedBlend& CurrentBlend() {
  if (!drawState.resolvedValid) {
    drawState.resolved =
        ResolveBlend(drawState.blendMode, drawState.blendParam, drawState.red, drawState.green, drawState.blue);
    drawState.resolvedValid = true;
  }
  return drawState.resolved;
}

inline SDL_ScaleMode CurrentScaleMode() { return drawState.filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest; }

// A log entry of the operation with the draw state in force.
kit::testing::DrawCall StateCall(const char* op, int handle);
// Logs the call with its source: rect is the part of the image's texture drawn, the image's own or a
// rectangle cut from it.
void LogImageCall(kit::testing::DrawCall call, const ImageObject& image, const SDL_Rect& rect);

// The texture rectangle of (x, y, w, h) within an image's own rectangle r; false when it is empty or reaches
// outside, where it would sample neighbouring atlas pixels or beyond the texture.
inline bool RectWithin(const SDL_Rect& r, int x, int y, int w, int h, SDL_Rect& out) {
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x > r.w - w || y > r.h - h) return false;
  out = SDL_Rect{r.x + x, r.y + y, w, h};
  return true;
}

// The image to draw a rectangle of, and in rect that rectangle of its texture; null when nothing can be drawn:
// no renderer, no ready image, or a rectangle RectWithin refuses. held as FindImageForDrawing says.
inline ImageObject* ImageRectForDrawing(int image, int x, int y, int w, int h, std::shared_ptr<ImageObject>& held,
                                        SDL_Rect& rect) {
  ImageObject* object = FindImageForDrawing(image, held);
  return TheRenderer() && object && RectWithin(object->rect, x, y, w, h, rect) ? object : nullptr;
}

}  // namespace kit::detail
