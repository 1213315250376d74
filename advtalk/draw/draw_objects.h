// Every kind of talk object, and the factories that make each from its own block pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "advtalk/draw/IDrawObject.h"
#include "advtalk/draw/ImageDrawObject.h"
#include "advtalk/draw/MultiDrawObject.h"
#include "advtalk/draw/SentStringDrawObject.h"
#include "advtalk/draw/StringDrawObject.h"
#include "advtalk/draw/TextCHANGESPIRITObject.h"
#include "advtalk/draw/TextDrawObject.h"

// Each throws std::bad_alloc when no memory is left.
std::shared_ptr<NullDrawObject> MakeNullDrawObject();
std::shared_ptr<ImageDrawObject> MakeImageDrawObject(const CADVPoint& position, stImageSet* image,
                                                     const CADVRect& source, uint32_t color, bool mirror);
std::shared_ptr<TextDrawObject> MakeTextDrawObject(const CADVPoint& position, const char* bytes, std::size_t length);
std::shared_ptr<TextCHANGESPIRITObject> MakeTextCHANGESPIRITObject(int32_t size, uint16_t style, uint32_t color);
std::shared_ptr<SentStringDrawObject> MakeSentStringDrawObject(const CADVPoint& position,
                                                               const stMessageWindowSetting* setting);
std::shared_ptr<StringDrawObject> MakeStringDrawObject(const CADVPoint& position);
std::shared_ptr<MultiDrawObject> MakeMultiDrawObject(const CADVPoint& position);
