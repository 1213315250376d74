// Registration table of IDrawObject: the operations scripts call on any talk object they hold.
#include "advtalk/draw/IDrawObject.h"

#include "advtalk/draw/DrawEffect.h"
#include "advtalk/script/lua_binder.h"

namespace {

// SetDrawEffect shares the set's lists, so its in-place sort reorders the set's timed list too;
// AddDrawEffect throws LoopRefusedError with nothing changed, and SetDelete deletes at once for n
// <= 0.
const LuaMethod kObjectMethods[] = {
    {"ClearEffect", Method<&IDrawObject::ClearEffect>()},
    {"SetDrawEffect", Method<&IDrawObject::SetDrawEffect>()},
    {"AddDrawEffect", Method<&IDrawObject::AddDrawEffect>()},
    {"SetFinal", Method<&IDrawObject::SetFinal>()},
    {"SetDelete", Method<&IDrawObject::SetDelete>()},
    {"GetCount", Method<&IDrawObject::GetCount>()},
    {"GetAlpha", Method<&IDrawObject::GetAlpha>()},
    {"SetAlpha", Method<&IDrawObject::SetAlpha>()},
    {"GetColor", Method<&IDrawObject::GetColor>()},
    {"SetColor", Method<&IDrawObject::SetColor>()},
};

}  // namespace

// Unlike DrawEffect, the constructor slot is left empty, so scripts cannot create a plain
// IDrawObject.
const LuaClass kIDrawObjectClass = {"IDrawObject", LuaType<IDrawObject>(), nullptr, {}, kObjectMethods, {}};
