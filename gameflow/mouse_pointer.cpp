// The mouse pointer; see mouse_pointer.h.
#include "gameflow/mouse_pointer.h"

#include <cstdint>

#include "engine/draw_queue.h"
#include "engine/image_slots.h"
#include "engine/input.h"

namespace {

constexpr SpriteRect kPointerSource{6, 484, 46, 46};
constexpr float kHotSpot = 3.0f;  // where the mouse point falls inside the sprite, in virtual-screen pixels
constexpr uint16_t kPointerPriority = 32767;
// Alpha 255 at brightness 64: the object sheet's blend kind draws that at the sheet's own colours.
constexpr uint32_t kPointerColor = 0xFF404040u;

}  // namespace

void DrawMousePointer() {
  const SpriteRect destination{g_MouseVirtualX - kHotSpot, g_MouseVirtualY - kHotSpot, kPointerSource.w,
                               kPointerSource.h};
  DrawImage(kObjectSheetSet, kPointerSource, destination, kPointerPriority, kPointerColor);
}
