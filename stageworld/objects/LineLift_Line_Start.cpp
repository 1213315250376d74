// A rail post: gives a rail block its direction.
#include "stageworld/objects/LineLift_Line_Start.h"

#include "stageworld/kind_support.h"

namespace {

Vec2f ShiftedAlong(const Vec2f& p, int direction) {
  switch (direction) {
    case facing::kDown: return {p.x, p.y + 40.0f};
    case facing::kLeft: return {p.x - 40.0f, p.y};
    case facing::kRight: return {p.x + 40.0f, p.y};
    case facing::kUp: return {p.x, p.y - 40.0f};
    default: return p;
  }
}

}  // namespace

// A post sits 40 px from its map position along its direction, on the cell edge a rail block passes. The
// undo step recorded before its first draw holds the map position; an undo back to it moves the post out
// again, so it never stays on its map position. The cell the stage marked for it is left as it is.
void LineLift_Line_Start::DrawSelf() {
  if (!Shifted && FrameTimer <= 1) {
    Shifted = 1;
    MapPosition = DrawPosition;
    const Vec2f shifted = ShiftedAlong(DrawPosition, State);
    SetPosition(shifted.x, shifted.y);
    FrameTimer = 10;
  } else if (Shifted && DrawPosition.x == MapPosition.x && DrawPosition.y == MapPosition.y) {
    const Vec2f shifted = ShiftedAlong(MapPosition, State);
    SetPosition(shifted.x, shifted.y);
  }
  float sourceX = 560.0f;
  if (State == facing::kDown) sourceX = 440.0f;
  if (State == facing::kLeft) sourceX = 480.0f;
  if (State == facing::kRight) sourceX = 520.0f;
  DrawObjectSprite({sourceX, 600, 60, 60}, DrawPosition.x - 30.0f, DrawPosition.y - 30.0f, 40277, kOpaqueWhite);
}
