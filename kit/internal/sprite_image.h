// What drawing a sprite needs of its image, looked up once per image while kit::StartImageCache is in force:
// the image object, its texture for the current renderer and the texture's size. Main thread only.
#pragma once

#include <SDL.h>

#include <memory>

#include "kit/internal/image_object.h"

namespace kit::detail {

struct SpriteImage {
  ImageObject* image = nullptr;
  SDL_Texture* texture = nullptr;
  float width = 0, height = 0;  // the texture's, for texture coordinates
};

// FindImageForDrawing (`held` as it says) with the image's texture; false when the handle names no ready
// image or its texture cannot be had. While the cache is on, the answer comes from its slot: the slot holds
// the image, and is emptied when any handle is removed or the draw state is reset (a new renderer).
bool FindSpriteImage(int handle, std::shared_ptr<ImageObject>& held, SpriteImage& out);

}  // namespace kit::detail
