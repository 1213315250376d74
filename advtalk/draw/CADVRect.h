// CADVPoint and CADVRect: positions and rectangles of talk objects on the virtual screen, in pixels.
#pragma once

struct CADVPoint {
  float x = 0, y = 0;
  CADVPoint() = default;
  CADVPoint(float x, float y) : x(x), y(y) {}
  void set(float newX, float newY) {
    x = newX;
    y = newY;
  }
};

// A position and a size (Sx wide, Sy high).
struct CADVRect {
  CADVPoint p;
  float Sx = 0, Sy = 0;
  CADVRect() = default;
  CADVRect(float x, float y, float w, float h) : p(x, y), Sx(w), Sy(h) {}
  void set(float x, float y, float w, float h, float scale) {
    p.set(x, y);
    Sx = w * scale;
    Sy = h * scale;
  }
};

struct LuaClass;
struct lua_State;

// Script registration (CADVRect_binding.cpp).
extern const LuaClass kCADVPointClass;
extern const LuaClass kCADVRectClass;
// Registers eDir, CADVPoint and CADVRect, in that order.
void RegisterTalkValueTypes(lua_State* L);
