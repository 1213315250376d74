// Registration tables of CADVPoint, CADVRect and eDir.
#include "advtalk/draw/CADVRect.h"

#include "advtalk/draw/eDirection.h"
#include "advtalk/script/lua_binder.h"

namespace {

// Scripts may build a point empty, at (0, 0), or from its x and y.
const LuaFunction kPointCtors[] = {Ctor<CADVPoint>(), Ctor<CADVPoint, float, float>()};
const LuaMethod kPointMethods[] = {{"set", Method<&CADVPoint::set>()}};
// Scripts read and write the fields x and y under the names Px and Py.
const LuaProperty kPointProps[] = {{"Px", Field<&CADVPoint::x>()}, {"Py", Field<&CADVPoint::y>()}};

// A rectangle is built empty, or from x, y, width and height, which are stored unscaled.
const LuaFunction kRectCtors[] = {Ctor<CADVRect>(), Ctor<CADVRect, float, float, float, float>()};
// set scales the size but not the position: set(10, 20, 100, 50, 2) gives a 200 by 100 rectangle
// at (10, 20).
const LuaMethod kRectMethods[] = {{"set", Method<&CADVRect::set>()}};
// p is by reference: r.p.Px = 5 moves the rectangle.
const LuaProperty kRectProps[] = {
    {"p", Field<&CADVRect::p>()}, {"Sx", Field<&CADVRect::Sx>()}, {"Sy", Field<&CADVRect::Sy>()}};

// Each direction reaches scripts as its integer value.
const LuaEnumValue kDirValues[] = {{"right", static_cast<lua_Integer>(eDirection::right)},
                                   {"left", static_cast<lua_Integer>(eDirection::left)}};

}  // namespace

const LuaClass kCADVPointClass = {"CADVPoint", LuaType<CADVPoint>(), nullptr, kPointCtors, kPointMethods,
                                  kPointProps};
const LuaClass kCADVRectClass = {"CADVRect", LuaType<CADVRect>(), nullptr, kRectCtors, kRectMethods, kRectProps};
const LuaEnum kEDirEnum = {"eDir", kDirValues};

void RegisterTalkValueTypes(lua_State* L) {
  RegisterLuaEnum(L, kEDirEnum);
  RegisterLuaClass(L, kCADVPointClass);
  RegisterLuaClass(L, kCADVRectClass);
}
