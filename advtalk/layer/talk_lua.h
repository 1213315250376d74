// The script interface of the talk layer: the registration tables of the talk classes and of ADV.
#pragma once

#include "advtalk/script/lua_binder.h"

class BasicADVLayer;

extern const LuaClass kDrawEffectClass;
extern const LuaClass kIDrawObjectClass;
extern const LuaClass kImageDrawObjectClass;
extern const LuaClass kADVClass;

// Registers eDir, CADVPoint, CADVRect, DrawEffect, IDrawObject, ImageDrawObject and ADV in that order, then
// sets g_ADVObject to the layer (which outlives the state).
void RegisterTalkInterface(lua_State* L, BasicADVLayer* layer);
