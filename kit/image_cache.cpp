// The image cache of one stretch of drawing: ready images by handle, so a frame of sprites drawn from a few
// images takes the handle table's lock once per image instead of once per sprite.
#include <array>

#include "kit/dx_graphics.h"
#include "kit/internal/image_object.h"
#include "kit/internal/sprite_image.h"

namespace kit::detail {
namespace {

// Direct-mapped by handle: a frame draws from tens of images, and handle numbers are never reused, so an
// entry's handle alone says whether it is the one asked for.
constexpr size_t kSlots = 64;

struct Slot {
  int handle = 0;  // handles are positive: 0 marks an empty slot
  std::shared_ptr<ImageObject> image;
  SDL_Texture* texture = nullptr;  // the image's texture, once a sprite asked for it
  float width = 0, height = 0;
};

// The file's state, reset with = {}. One per thread: the cache is the drawing thread's, and a loading thread
// asking an image's size meanwhile goes to the table as always.
struct ImageCache {
  bool on = false;
  uint64_t removals = 0;  // the handle table's removal count when the slots were last known good
  std::array<Slot, kSlots> slots;
};

thread_local ImageCache cache;

}  // namespace

ImageObject* FindImageForDrawing(int handle, std::shared_ptr<ImageObject>& held) {
  if (!cache.on) {
    held = FindImage(handle);
    return held.get();
  }
  // A removal since the slots were filled may have taken one of their images out of the table.
  const uint64_t removals = RemovalCount();
  if (removals != cache.removals) {
    cache.slots = {};
    cache.removals = removals;
  }
  Slot& slot = cache.slots[static_cast<unsigned>(handle) % kSlots];
  if (slot.handle == handle && slot.image) return slot.image.get();
  std::shared_ptr<ImageObject> image = FindImage(handle);
  if (!image) return nullptr;  // not cached: a handle still loading may be ready on its next use
  slot = Slot{handle, std::move(image)};
  return slot.image.get();
}

namespace {

// FindSpriteImage past its slot: the image looked up, and its texture kept in the slot when the cache is on.
[[gnu::noinline]] bool FindSpriteImageSlowly(int handle, std::shared_ptr<ImageObject>& held, SpriteImage& out) {
  Slot& slot = cache.slots[static_cast<unsigned>(handle) % kSlots];
  ImageObject* image = FindImageForDrawing(handle, held);
  if (!image) return false;
  SDL_Texture* texture = image->texture->Texture();
  if (!texture) return false;
  out = SpriteImage{image, texture, static_cast<float>(image->texture->Width()),
                    static_cast<float>(image->texture->Height())};
  if (cache.on && slot.image.get() == image) {
    slot.texture = texture;
    slot.width = out.width;
    slot.height = out.height;
  }
  return true;
}

}  // namespace

bool FindSpriteImage(int handle, std::shared_ptr<ImageObject>& held, SpriteImage& out) {
  const Slot& slot = cache.slots[static_cast<unsigned>(handle) % kSlots];
  if (cache.on && slot.texture && slot.handle == handle && RemovalCount() == cache.removals) {
    out = SpriteImage{slot.image.get(), slot.texture, slot.width, slot.height};
    return true;
  }
  return FindSpriteImageSlowly(handle, held, out);
}

void DropImageCache() { cache = {}; }

}  // namespace kit::detail

namespace kit {

void StartImageCache() {
  detail::DropImageCache();
  detail::cache.on = true;
}

void StopImageCache() { detail::DropImageCache(); }

}  // namespace kit
