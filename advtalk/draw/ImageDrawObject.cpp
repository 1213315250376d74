// Image objects draw through the draw physical layer with their current rectangle, colour and angle.
#include "advtalk/draw/ImageDrawObject.h"

#include "engine/DrawPhysicalLayer.h"

ImageDrawObject::ImageDrawObject(const CADVPoint& position, stImageSet* image, const CADVRect& source,
                                 uint32_t color, bool mirror)
    : image_(image), source_(source), mirror_(mirror) {
  base_ = CADVRect(position.x, position.y, source.Sx * scale_, source.Sy * scale_);
  baseColor_ = color;
}

void ImageDrawObject::Draw(IDrawPhysicalLayer& drawLayer, IFontPhysicalLayer&, const CADVRect& rect,
                           int priority, uint32_t color, double angle) {
  if (callback_ && !callbackRan_) FireCallback();
  // Icons and failed loads carry no image: nothing to queue.
  if (!image_) return;
  drawLayer.DrawImageRotated(image_, SpriteRect{rect.p.x, rect.p.y, rect.Sx, rect.Sy}, priority,
                             SpriteRect{source_.p.x, source_.p.y, source_.Sx, source_.Sy}, color, angle,
                             mirror_ ? 1 : 0);
}

void ImageDrawObject::FireCallback() {
  if (!callback_) return;
  callbackRan_ = true;
  callback_();
}

void ImageDrawObject::SetCallback(std::function<void()> callback) {
  callback_ = std::move(callback);
  callbackRan_ = false;
}
