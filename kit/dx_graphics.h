// The kit's drawing and image operations. Images, sub-images and render targets are int handles (-1 is
// failure); every corner and box is in window pixels. Draw order is call order: image quads may reach the
// renderer in runs, but every other operation sends what came before it first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Blend modes for DxSetBlendMode; the parameter scales the source alpha by param / 255.
enum : int {
  kDxBlendNone = 0,            // opaque copy
  kDxBlendAlpha = 1,
  kDxBlendAdd = 2,
  kDxBlendSub = 3,
  kDxBlendMul = 4,
  kDxBlendMulDestColor = 8,    // source x destination colour
  kDxBlendMulInvDest = 9,      // source x inverted destination colour
  kDxBlendInvSrc = 10,         // inverted source colour
  kDxBlendMulAlpha = 11,
  kDxBlendAlphaX4 = 12,        // alpha blend, drawing colour x4 (brightness 64 is x1, saturating)
  kDxBlendAddX4 = 13,          // additive, drawing colour x4
  kDxBlendSrcColor = 14,
  kDxBlendHalfAdd = 15,
};

/// Handle of the back buffer for DxSetDrawTarget.
inline constexpr int kDxBackBuffer = -2;

int DxSetDrawTarget(int handle);
/// Colour the draw target is cleared to (bytes 0..255).
int DxSetClearColor(int red, int green, int blue, int alpha);
/// Clears the whole draw target to the clear colour (rect must be null; -1 otherwise). A render target with
/// alpha takes the clear colour's alpha; everything else is cleared opaque. Returns 0, or -1 before DxInit.
int DxClearDrawTarget(const void* rect);
/// Presents the back buffer. Returns 0 on success.
int DxFlipScreen();
int DxSetBlendMode(int mode, int param);
/// Drawing colour multiplied into every pixel (255, 255, 255 is none).
int DxSetDrawBrightness(int red, int green, int blue);
/// 0 nearest, 1 linear sampling for the following draws.
int DxSetDrawFilter(int filter);
/// Recorded only: draw order is call order.
int DxSetDrawDepth(float depth);
/// Draws an image (or sub-image) into the quadrilateral top-left, top-right, bottom-right, bottom-left, as
/// two triangles. The image's alpha always takes part as the blend mode says; transparent is accepted as
/// given and has no further effect. -1 for an unknown or still-loading handle.
int DxDrawImageQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                    int image, int transparent);
/// Draws an image, centred on (x, y) and scaled by scale, as the sector of a circular gauge from
/// startPercent to endPercent (each clamped to 0..100) of a clockwise turn from 12 o'clock.
int DxDrawImageCircleGauge(int x, int y, double endPercent, int image, double startPercent, double scale);
/// A box from (x1, y1) to (x2, y2), exclusive; colour 0xAARRGGBB. fill 0 draws the outline.
int DxDrawBox(int x1, int y1, int x2, int y2, uint32_t color, int fill);
/// A light handle over a rectangle of another image (or sub-image); no pixels are copied and the source
/// may be deleted first. -1 when the rectangle is empty or reaches outside the source.
int DxCreateSubImage(int x, int y, int width, int height, int source);
/// An image that can be drawn into (DxSetDrawTarget); cleared transparent when alpha is 1, else opaque black.
int DxCreateRenderTarget(int width, int height, int alpha);
int DxGetImageSize(int image, int* width, int* height);

/// Loads a PNG or TGA image through the file hooks. Asynchronous while DxSetAsyncLoad(1) is in force.
int DxLoadImageFile(const char16_t* path, int flags);
/// Colour (0x00RRGGBB) made transparent in images loaded without alpha.
int DxSetTransparentColor(uint32_t color);

/// While on, loads return a handle at once and finish on the kit's loading threads.
int DxSetAsyncLoad(int on);
int DxGetAsyncLoad();
/// 1 loading, 0 ready, -1 invalid (unknown handle or failed load).
int DxGetAsyncLoadState(int handle);
/// Releases an image, sub-image, render target, sound or file-read handle; waits for a load still running.
int DxDeleteHandle(int handle, int);

namespace kit {

/// What ReadImageFileSize read of a file (its header's bytes) and what a load of it reads: the whole file's
/// size, -1 when it cannot be told (a load then fails).
struct ImageFileBytes {
  size_t header = 0;
  int64_t file = -1;
};

/// The width and height DxLoadImageFile would give the image at path, from its file's header alone (a PNG's
/// IHDR; a TGA header of a kind the loader reads), read through the file hooks without decoding, so a
/// caller can weigh a load before making it. 0 with the size; 1 when the file opens but its header is of no
/// kind the loader reads or gives a size it refuses (a load fails as well); -1 when the file cannot be
/// opened, with why in *reason when given (empty when the open logged what it found instead of a file).
/// *bytes, when given, says what was read and what a load would read.
int ReadImageFileSize(const char16_t* path, int* width, int* height, std::string* reason = nullptr,
                      ImageFileBytes* bytes = nullptr);

/// Draws the rectangle (srcX, srcY, srcWidth, srcHeight) of an image, in the image's own pixels, into the
/// quadrilateral top-left, top-right, bottom-right, bottom-left: what DxDrawImageQuad draws for a sub-image
/// of that rectangle, without making one (the draw log names the image given). -1 for an unknown or
/// still-loading handle, or a rectangle that is empty or reaches outside the image.
int DrawImageRectQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int image,
                      int srcX, int srcY, int srcWidth, int srcHeight);
/// DxDrawImageCircleGauge over the rectangle (srcX, srcY, srcWidth, srcHeight) of an image, without making a
/// sub-image of it; -1 as DrawImageRectQuad refuses.
int DrawImageRectCircleGauge(int x, int y, double endPercent, int image, int srcX, int srcY, int srcWidth,
                             int srcHeight, double startPercent, double scale);

/// One sprite: the draw state DxSetDrawFilter, DxSetBlendMode, DxSetDrawBrightness and DxSetDrawDepth would
/// set before it, and the rectangle of an image drawn into a quadrilateral as DrawImageRectQuad draws it.
struct SpriteRecord {
  float xy[8] = {};  // window pixels, x and y in turn: top-left, top-right, bottom-right, bottom-left
  int image = -1;
  int srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;  // in the image's own pixels
  uint32_t color = 0xFFFFFFFF;  // 0xAARRGGBB: the brightness, and the alpha as the blend mode's parameter
  int blendMode = -1;           // a kit blend mode; any other value keeps the mode and parameter in force
  int filter = 0;               // 0 nearest, any other linear
  float depth = 0;              // recorded only
};
/// Sets the sprite's draw state as the four calls would, then draws it as DrawImageRectQuad would, without
/// the calls: the state stays in force after it, as theirs does. -1 (the state set all the same) where
/// DrawImageRectQuad refuses; an image of -1 sets the state only. The draw log records it as the calls would.
int DrawSprite(const SpriteRecord& sprite);
/// DrawSprite for each of count sprites in order, in one call. Returns the number drawn.
int DrawSprites(const SpriteRecord* sprites, int count);
/// The state part of DrawSprite only: a sprite that draws nothing leaves its state as the calls do.
void SetSpriteState(const SpriteRecord& sprite);

/// From StartImageCache to StopImageCache (on the calling thread: the main thread's draw queue of a frame)
/// the drawing calls and DxGetImageSize look each image handle up once and reuse it, instead of taking the handle table's lock on
/// every call. Deleting any handle in between empties the cache, so a deleted image is never drawn; a
/// handle still loading is looked up again on its next use. StopImageCache lets the images go.
void StartImageCache();
void StopImageCache();

}  // namespace kit
