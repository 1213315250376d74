// Script registration of the talk value classes and the direction enumeration.
#pragma once

#include "advtalk/script/lua_binder.h"

extern const LuaClass kCADVPointClass;
extern const LuaClass kCADVRectClass;
extern const LuaEnum kEDirEnum;

// Registers eDir, CADVPoint and CADVRect, in that order.
void RegisterTalkValueTypes(lua_State* L);
