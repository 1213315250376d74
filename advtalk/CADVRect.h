// The talk engine's value classes: a point and a rectangle (position and size) in virtual-screen pixels.
// Plain C++; their script registration lives in CADVRect_lua.cpp.
#pragma once

class CADVPoint {
 public:
  CADVPoint() = default;
  CADVPoint(float px, float py) : x(px), y(py) {}
  void set(float px, float py) {
    x = px;
    y = py;
  }

  float x = 0;
  float y = 0;
};

class CADVRect {
 public:
  CADVRect() = default;
  CADVRect(float x, float y, float w, float h) : p(x, y), Sx(w), Sy(h) {}
  // The size is scaled, the position is not.
  void set(float x, float y, float w, float h, float scale) {
    p.set(x, y);
    Sx = w * scale;
    Sy = h * scale;
  }

  CADVPoint p;
  float Sx = 0;
  float Sy = 0;
};
