// The talk engine's image service over image sets and the sprite queue.
#include "engine/DrawPhysicalLayer.h"

#include <cmath>
#include <numbers>

#include "engine/image_set.h"
#include "kit/dx_graphics.h"

uint16_t TalkLayerPriority(int layer) { return uint16_t(32967 + 10 * layer); }

int RadiansToTurnUnits(double radians) {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  const double turns = std::trunc(radians / kTwoPi);
  const double rest = radians - turns * kTwoPi;
  return int(rest * 65535 / kTwoPi);
}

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
  LoadImageSet(path, *image, 1, 1, g_TransparentColor);
  return image;
}

void DrawPhysicalLayer::ReleaseImage(stImageSet* image) {
  if (!image) return;
  ReleaseImageSet(*image);
  delete image;
}

void DrawPhysicalLayer::DrawImage(stImageSet* image, const SpriteRect& destination, int layer,
                                  const SpriteRect& source, int, uint8_t flip) {
  DrawImageOfSetEx(image, source, destination, TalkLayerPriority(layer), 0, 0.5f, 0.5f, 0xFFFFFFFF, flip);
}

void DrawPhysicalLayer::DrawImageAt(stImageSet* image, float x, float y, int layer, const SpriteRect& source,
                                    int unused, uint8_t flip) {
  DrawImage(image, SpriteRect{x, y, source.w, source.h}, layer, source, unused, flip);
}

void DrawPhysicalLayer::DrawImageRotated(stImageSet* image, const SpriteRect& destination, int layer,
                                         const SpriteRect& source, uint32_t color, double radians,
                                         uint8_t flip) {
  DrawImageOfSetEx(image, source, destination, TalkLayerPriority(layer), RadiansToTurnUnits(radians), 0.5f,
                   0.5f, color, flip);
}

void DrawPhysicalLayer::DrawImageRotatedAt(stImageSet* image, float x, float y, int layer,
                                           const SpriteRect& source, uint32_t color, double radians,
                                           uint8_t flip) {
  DrawImageRotated(image, SpriteRect{x, y, source.w, source.h}, layer, source, color, radians, flip);
}
