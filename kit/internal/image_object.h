// The kit's image objects: a texture (shared by an image and every sub-image cut from it) and the
// rectangle of it that a handle names. Textures are made and destroyed on the main thread; pixels
// uploaded before DxInit wait in the texture object and become a texture on first use. The SDL texture
// itself lives in a TextureHold, which drawing recorded for later (headless) holds too.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/internal/handle_table.h"
#include "kit/internal/image_store.h"
#include "kit/internal/memory_counters.h"

namespace kit::detail {

// One SDL texture of the renderer it was made with, destroyed with its last holder: the TextureObject it
// belongs to, or drawing recorded for later that samples it or draws into it. A texture of an earlier
// renderer died with that renderer and is only forgotten.
class TextureHold {
 public:
  TextureHold(SDL_Texture* texture, int width, int height);
  ~TextureHold();
  TextureHold(const TextureHold&) = delete;
  TextureHold& operator=(const TextureHold&) = delete;

  SDL_Texture* Texture() const { return texture_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint64_t Generation() const { return generation_; }

  // The blend and scale modes the kit's renderer operations last gave the texture (kit/render_ops.cpp), as
  // RunModes of the two, so they are set only on change; known while modesEpoch is the operations' epoch
  // (0: never).
  uint64_t modesSet = 0;
  uint32_t modesEpoch = 0;

 private:
  SDL_Texture* texture_;
  int width_;
  int height_;
  uint64_t generation_;
  CountedBytes pixelBytes_;
  CountedBytes counted_;
};
using TextureRef = std::shared_ptr<TextureHold>;

class TextureObject {
 public:
  // An image texture from pixels (texture made now when a renderer exists, else on first use).
  static std::shared_ptr<TextureObject> FromPixels(const DecodedImage& pixels);
  // A render target (made now when a renderer exists, else on first use); cleared transparent, or opaque
  // black when it has no alpha.
  static std::shared_ptr<TextureObject> RenderTarget(int width, int height, bool alpha);
  ~TextureObject();
  TextureObject(const TextureObject&) = delete;
  TextureObject& operator=(const TextureObject&) = delete;

  // The texture for the current renderer, made on demand; null without a renderer or on failure.
  SDL_Texture* Texture();
  // What holds that texture; null until Texture() made it.
  const TextureRef& Hold() const { return hold_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsRenderTarget() const { return renderTarget_; }
  bool HasAlpha() const { return alpha_; }

 private:
  TextureObject() = default;
  void Release();
  SDL_Texture* MakeTexture(const uint8_t* rgba);  // rgba unused for render targets

  TextureRef hold_;
  int width_ = 0;
  int height_ = 0;
  bool renderTarget_ = false;
  bool alpha_ = true;
  std::vector<uint8_t> pendingRgba_;  // pixels waiting for a renderer
  CountedBytes pendingBytes_;
};

// An image, sub-image or render target handle. A sub-image shares its source's texture and keeps it
// alive, so deleting the source first is safe.
struct ImageObject : HandleObject {
  ImageObject() : HandleObject(HandleKind::Image) {}
  std::shared_ptr<TextureObject> texture;
  SDL_Rect rect{0, 0, 0, 0};  // the part of the texture this handle names
  int rootHandle = -1;        // the image the rectangle was first cut from (itself when not a sub-image)
};

// A new image object. Objects come from a pool of blocks (object and reference count together), because
// the draw queue makes and deletes a sub-image for every sprite of every frame.
std::shared_ptr<ImageObject> MakeImageObject();

// A ready image handle, or null.
std::shared_ptr<ImageObject> FindImage(int handle);

// FindImage for the drawing calls. While kit::StartImageCache is in force on this thread the image comes
// from the cache (filled on first use, held there); otherwise FindImage's answer is kept in `held`, which the
// caller holds for as long as it uses the image. Null when the handle names no ready image.
ImageObject* FindImageForDrawing(int handle, std::shared_ptr<ImageObject>& held);
// Turns this thread's cache off and lets go of its images (DxShutdown, the draw state's reset).
void DropImageCache();

}  // namespace kit::detail
