// ImageDrawObject: an image from the draw physical layer, drawn turned about its centre and tinted.
#pragma once

#include <functional>

#include "advtalk/draw/IDrawObject.h"

struct stImageSet;

class ImageDrawObject : public IDrawObject {
 public:
  // Base rectangle: the position and the source size (scale 1). The image is not owned; null draws nothing.
  ImageDrawObject(const CADVPoint& position, stImageSet* image, const CADVRect& source, uint32_t color,
                  bool mirror);

  void Draw(IDrawPhysicalLayer& drawLayer, IFontPhysicalLayer& fontLayer, const CADVRect& rect, int priority,
            uint32_t color, double angle) override;
  void FireCallback() override;

  // The source rectangle, changed in place by scripts; the base size is not recomputed.
  CADVRect& SetSrcRect() { return source_; }
  // A callback run once, at the next draw (or by FireCallback).
  void SetCallback(std::function<void()> callback);
  stImageSet* Image() const { return image_; }
  bool Mirror() const { return mirror_; }

 private:
  stImageSet* image_;
  CADVRect source_;
  float scale_ = 1.0f;
  bool mirror_;
  std::function<void()> callback_;
  bool callbackRan_ = false;
};

struct LuaClass;

// Script registration (ImageDrawObject_binding.cpp); its base is kIDrawObjectClass.
extern const LuaClass kImageDrawObjectClass;
