// The image cache of one stretch of drawing: ready images by handle, so a frame of sprites drawn from a few
// images takes the handle table's lock once per image instead of once per sprite.
#include <array>

#include "kit/dx_graphics.h"
#include "kit/internal/image_object.h"

namespace kit::detail {
namespace {

// Direct-mapped by handle: a frame draws from tens of images, and handle numbers are never reused, so an
// entry's handle alone says whether it is the one asked for.
constexpr size_t kSlots = 64;

struct Slot {
  int handle = 0;  // handles are positive: 0 marks an empty slot
  std::shared_ptr<ImageObject> image;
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

void DropImageCache() { cache = {}; }

}  // namespace kit::detail

namespace kit {

void StartImageCache() {
  detail::DropImageCache();
  detail::cache.on = true;
}

void StopImageCache() { detail::DropImageCache(); }

}  // namespace kit
