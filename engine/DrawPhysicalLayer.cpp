// The talk engine's image service over image sets and the sprite queue.
#include "engine/DrawPhysicalLayer.h"

#include <cmath>
#include <numbers>

#include "engine/image_set.h"
#include "kit/dx_graphics.h"

// Unsigned, so a script's priority beyond +-214,748,364 wraps instead of overflowing an int.
uint16_t TalkLayerPriority(int layer) { return uint16_t(32967u + 10u * uint32_t(layer)); }

// A script's NaN or infinite angle draws unturned; for a huge one the remainder is bounded to one turn
// before the conversion, which would otherwise leave int's range.
int RadiansToTurnUnits(double radians) {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  if (!std::isfinite(radians)) return 0;
  const double turns = std::trunc(radians / kTwoPi);
  double rest = radians - turns * kTwoPi;
  if (!(std::fabs(rest) < kTwoPi)) rest = std::fmod(rest, kTwoPi);
  return int(rest * 65535 / kTwoPi);
}

namespace {

// Scripts set source rectangles in place with any number; the sprite executor turns them into ints, so a
// NaN or out-of-range field draws nothing instead of reaching an undefined conversion.
bool SourceInIntRange(const SpriteRect& source) {
  constexpr float kLimit = 1e9f;
  for (const float v : {source.x, source.y, source.w, source.h})
    if (!(std::fabs(v) <= kLimit)) return false;
  return true;
}

}  // namespace

stImageSet* DrawPhysicalLayer::CreateRenderImage(int width, int height) {
  const int handle = DxCreateRenderTarget(width, height, 1);
  if (handle == -1) return nullptr;
  auto* image = new stImageSet;
  InitImageSet(*image);
  image->Handles = {handle};
  image->Filter = 1;
  image->BlendKind = 1;
  image->OwnsHandles = 1;
  return image;
}

stImageSet* DrawPhysicalLayer::LoadImage(const char16_t* path) {
  auto* image = new stImageSet;
  InitImageSet(*image);
  // A file that does not load leaves the set without a live handle: null, so callers can tell.
  if (!LoadImageSet(path, *image, 1, 1, g_TransparentColor) || image->Handles.empty() || image->Handles[0] < 0) {
    ReleaseImageSet(*image);
    delete image;
    return nullptr;
  }
  return image;
}

int DrawPhysicalLayer::ReadImageSize(const char16_t* path, int* width, int* height, std::string* reason,
                                     kit::ImageFileBytes* bytes) {
  return ReadImageSetFileSize(path ? path : u"", width, height, reason, bytes);
}

void DrawPhysicalLayer::ReleaseImage(stImageSet* image) {
  if (!image) return;
  ReleaseImageSet(*image);
  delete image;
}

void DrawPhysicalLayer::DrawImage(stImageSet* image, const SpriteRect& destination, int layer,
                                  const SpriteRect& source, int, uint8_t flip) {
  if (!SourceInIntRange(source)) return;
  DrawImageOfSetEx(image, source, destination, TalkLayerPriority(layer), 0, 0.5f, 0.5f, 0xFFFFFFFF, flip);
}

void DrawPhysicalLayer::DrawImageAt(stImageSet* image, float x, float y, int layer, const SpriteRect& source,
                                    int unused, uint8_t flip) {
  DrawImage(image, SpriteRect{x, y, source.w, source.h}, layer, source, unused, flip);
}

void DrawPhysicalLayer::DrawImageRotated(stImageSet* image, const SpriteRect& destination, int layer,
                                         const SpriteRect& source, uint32_t color, double radians,
                                         uint8_t flip) {
  if (!SourceInIntRange(source)) return;
  DrawImageOfSetEx(image, source, destination, TalkLayerPriority(layer), RadiansToTurnUnits(radians), 0.5f,
                   0.5f, color, flip);
}

void DrawPhysicalLayer::DrawImageRotatedAt(stImageSet* image, float x, float y, int layer,
                                           const SpriteRect& source, uint32_t color, double radians,
                                           uint8_t flip) {
  DrawImageRotated(image, SpriteRect{x, y, source.w, source.h}, layer, source, color, radians, flip);
}
