// The talk-object factories: one pool block per object and its reference counts.
#include "advtalk/draw/ADV_allocator.h"
#include "advtalk/draw/draw_objects.h"

// The null object takes no arguments; each other factory passes its arguments straight on to its
// object's constructor.
std::shared_ptr<NullDrawObject> MakeNullDrawObject() { return MakePooled<NullDrawObject>(); }

std::shared_ptr<ImageDrawObject> MakeImageDrawObject(const CADVPoint& position, stImageSet* image,
                                                     const CADVRect& source, uint32_t color, bool mirror) {
  return MakePooled<ImageDrawObject>(position, image, source, color, mirror);
}

// The constructor copies `length` bytes (or none when bytes is null), so the caller's buffer may
// be freed once this returns.
std::shared_ptr<TextDrawObject> MakeTextDrawObject(const CADVPoint& position, const char* bytes, std::size_t length) {
  return MakePooled<TextDrawObject>(position, bytes, length);
}

std::shared_ptr<TextCHANGESPIRITObject> MakeTextCHANGESPIRITObject(int32_t size, uint16_t style, uint32_t color) {
  return MakePooled<TextCHANGESPIRITObject>(size, style, color);
}

// The setting may be null; the sentence's reveal countdown then skips the auto-mode check and only
// counts down.
std::shared_ptr<SentStringDrawObject> MakeSentStringDrawObject(const CADVPoint& position,
                                                               const stMessageWindowSetting* setting) {
  return MakePooled<SentStringDrawObject>(position, setting);
}

std::shared_ptr<StringDrawObject> MakeStringDrawObject(const CADVPoint& position) {
  return MakePooled<StringDrawObject>(position);
}

// AddChild offsets each child by the group's position at the time of the call, so children added
// before a move keep their old offset.
std::shared_ptr<MultiDrawObject> MakeMultiDrawObject(const CADVPoint& position) {
  return MakePooled<MultiDrawObject>(position);
}
