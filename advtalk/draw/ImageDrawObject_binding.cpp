// Registration table of ImageDrawObject: IDrawObject's operations and the source rectangle.
#include "advtalk/draw/ImageDrawObject.h"

#include "advtalk/script/lua_binder.h"

namespace {

const LuaMethod kImageMethods[] = {{"SetSrcRect", Method<&ImageDrawObject::SetSrcRect>()}};

}  // namespace

const LuaClass kImageDrawObjectClass = {"ImageDrawObject", LuaType<ImageDrawObject, IDrawObject>(),
                                        &kIDrawObjectClass, {}, kImageMethods, {}};
