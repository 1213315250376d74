// Image handles: textures from decoded pixels, sub-images over them and render targets.
#include <string>

#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/internal/block_pool.h"
#include "kit/internal/draw_batch.h"
#include "kit/internal/image_object.h"
#include "kit/internal/render_core.h"
#include "kit/internal/render_ops.h"

namespace kit::detail {

// Copies the decoded pixels and counts them as decoded-image bytes when no renderer exists yet;
// Texture() uploads them once one does, and with a renderer the texture is made at once.
std::shared_ptr<TextureObject> TextureObject::FromPixels(const DecodedImage& pixels) {
  std::shared_ptr<TextureObject> object(new TextureObject());
  object->width_ = pixels.width;
  object->height_ = pixels.height;
  if (TheRenderer()) {
    object->MakeTexture(pixels.rgba.data());
  } else {
    object->pendingRgba_ = pixels.rgba;
    object->pendingBytes_ = CountedBytes(TheMemoryCounters().decodedImageBytes, object->pendingRgba_.capacity());
  }
  return object;
}

// Keeps no pixels: a render target passes Texture()'s empty-pixels check through renderTarget_, so
// any later renderer rebuilds it as a cleared texture.
std::shared_ptr<TextureObject> TextureObject::RenderTarget(int width, int height, bool alpha) {
  std::shared_ptr<TextureObject> object(new TextureObject());
  object->width_ = width;
  object->height_ = height;
  object->renderTarget_ = true;
  object->alpha_ = alpha;
  if (TheRenderer()) object->MakeTexture(nullptr);
  return object;
}

// Records the renderer generation current at creation and counts width × height × 4 bytes plus one
// texture; for example, 256 × 128 counts 131,072 bytes.
TextureHold::TextureHold(SDL_Texture* texture, int width, int height)
    : texture_(texture),
      width_(width),
      height_(height),
      generation_(RendererGeneration()),
      pixelBytes_(TheMemoryCounters().textureBytes, size_t(width) * size_t(height) * 4),
      counted_(TheMemoryCounters().textureCount, 1) {}

TextureHold::~TextureHold() {
  SDL_Renderer* renderer = TheRenderer();
  // A texture of an earlier renderer was destroyed together with it.
  if (!renderer || generation_ != RendererGeneration()) return;
  // If the texture is still the render target, drawing is sent back to the back buffer first, so
  // the renderer is not left pointing at a destroyed texture.
  if (SDL_GetRenderTarget(renderer) == texture_) SDL_SetRenderTarget(renderer, nullptr);
  SDL_DestroyTexture(texture_);
}

TextureObject::~TextureObject() { Release(); }

void TextureObject::Release() {
  // A load abandoned on a worker thread ends here with no texture: nothing to touch off the main thread.
  if (!hold_) return;
  // The flush and LeaveTarget only make sense for a texture of the live renderer; one from an
  // earlier generation is already gone.
  if (TheRenderer() && hold_->Generation() == RendererGeneration()) {
    FlushTexturedQuads();  // quads queued for this render target land in it, not in the back buffer
    LeaveTarget(*hold_);
  }
  hold_.reset();
}

SDL_Texture* TextureObject::Texture() {
  if (!TheRenderer()) return nullptr;
  if (hold_ && hold_->Generation() == RendererGeneration()) return hold_->Texture();
  // A hold from an earlier renderer is dropped here, and its destructor skips SDL_DestroyTexture
  // because the generations differ.
  hold_.reset();
  // Pixels are kept only until the first texture; a later renderer has nothing to rebuild from.
  if (!renderTarget_ && pendingRgba_.empty()) return nullptr;
  return MakeTexture(pendingRgba_.data());
}

SDL_Texture* TextureObject::MakeTexture(const uint8_t* rgba) {
  SDL_Renderer* renderer = TheRenderer();
  const int access = renderTarget_ ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, access, width_, height_);
  if (!texture) {
    kit::LogAddUtf8(std::string("Texture of ") + std::to_string(width_) + "x" + std::to_string(height_) +
                 " could not be made: " + SDL_GetError());
    return nullptr;
  }
  // A new target is cleared to black, transparent with alpha and opaque without it, and the
  // previous target is restored so that drawing carries on where it was.
  if (renderTarget_) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, texture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, alpha_ ? 0 : 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, previous);
  } else if (SDL_UpdateTexture(texture, nullptr, rgba, width_ * 4) != 0) {
    kit::LogAddUtf8(std::string("Texture upload failed: ") + SDL_GetError());
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  // The pending pixels are freed only after a successful upload, so a failed creation or upload
  // keeps them for another try on the next Texture() call.
  pendingRgba_.clear();
  pendingRgba_.shrink_to_fit();
  pendingBytes_.Reset();
  hold_ = std::make_shared<TextureHold>(texture, width_, height_);
  return texture;
}

std::shared_ptr<ImageObject> FindImage(int handle) {
  auto image = FindHandleAs<ImageObject>(handle, HandleKind::Image);
  // Handles that are not images, are still loading (nonzero load state) or have no texture all
  // read as absent, so callers cannot draw a half-loaded image.
  if (!image || image->LoadState() != 0 || !image->texture) return nullptr;
  return image;  // moved, not copied: this runs for every sprite drawn
}

std::shared_ptr<ImageObject> MakeImageObject() {
  return std::allocate_shared<ImageObject>(PoolAllocator<ImageObject>());
}

std::shared_ptr<HandleObject> NewImageObject() { return MakeImageObject(); }

bool UploadImagePixels(HandleObject& image, const DecodedImage& pixels) {
  if (image.Kind() != HandleKind::Image) return false;
  // The pixel buffer must match its size exactly; for example, 3 × 2 needs 24 bytes, and 23 or 25
  // are refused.
  const size_t expected = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4;
  if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != expected) {
    kit::LogAddUtf8("Image upload refused: " + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) +
                 " with " + std::to_string(pixels.rgba.size()) + " bytes of pixels");
    return false;
  }
  auto texture = TextureObject::FromPixels(pixels);
  // With a renderer, a texture that cannot be made fails the upload; without one, the upload
  // succeeds and keeps the pixels pending.
  if (TheRenderer() && !texture->Texture()) return false;
  auto& object = static_cast<ImageObject&>(image);
  object.texture = std::move(texture);
  object.rect = SDL_Rect{0, 0, pixels.width, pixels.height};
  return true;
}

int CreateImageFromPixels(const DecodedImage& pixels) {
  auto object = MakeImageObject();
  if (!UploadImagePixels(*object, pixels)) return -1;
  int handle = AddHandle(object);
  // rootHandle can only be set after AddHandle, which gives the number; a full image is its own
  // root.
  object->rootHandle = handle;
  return handle;
}

}  // namespace kit::detail

using kit::detail::FindImage;
using kit::detail::ImageObject;

int DxGetImageSize(int image, int* width, int* height) {
  std::shared_ptr<ImageObject> held;
  // Goes through the drawing thread's image cache when it is on, and reports the rectangle, so a
  // sub-image gives its own size rather than its texture's.
  const ImageObject* object = kit::detail::FindImageForDrawing(image, held);
  if (!object) return -1;
  if (width) *width = object->rect.w;
  if (height) *height = object->rect.h;
  return 0;
}

int DxCreateSubImage(int x, int y, int width, int height, int source) {
  auto parent = FindImage(source);
  if (!parent) return -1;
  const SDL_Rect& r = parent->rect;
  // A rectangle reaching outside its source would sample neighbouring atlas pixels or beyond the texture.
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x > r.w - width || y > r.h - height) {
    kit::LogAddUtf8("Sub-image (" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) +
                 ", " + std::to_string(height) + ") lies outside image " + std::to_string(source) + " of " +
                 std::to_string(r.w) + "x" + std::to_string(r.h));
    return -1;
  }
  auto sub = kit::detail::MakeImageObject();
  sub->texture = parent->texture;
  sub->rect = SDL_Rect{r.x + x, r.y + y, width, height};
  // A sub-image of a sub-image takes the first image's root, so every sub-image names the full
  // image that owns the texture.
  sub->rootHandle = parent->rootHandle >= 0 ? parent->rootHandle : source;
  return kit::detail::AddHandle(std::move(sub));
}

int DxCreateRenderTarget(int width, int height, int alpha) {
  // Sizes outside 1 to 16384 on either side are refused before any texture is asked for.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    kit::LogAddUtf8("Render target of " + std::to_string(width) + "x" + std::to_string(height) + " refused");
    return -1;
  }
  auto target = kit::detail::MakeImageObject();
  target->texture = kit::detail::TextureObject::RenderTarget(width, height, alpha != 0);
  // Without a renderer, the target is still handed out and made on first use by Texture().
  if (kit::detail::TheRenderer() && !target->texture->Texture()) return -1;
  target->rect = SDL_Rect{0, 0, width, height};
  int handle = kit::detail::AddHandle(target);
  target->rootHandle = handle;
  return handle;
}
