// Services shared by the stage-object kinds.
#include "stageworld/kind_support.h"

#include <cmath>

#include "engine/angles_random.h"
#include "engine/image_slots.h"
#include "records/player.h"
#include "stageworld/checked_convert.h"
#include "stageworld/stage_play_state.h"

void SetBoardCellUnder(const Vec2f& point, int value) {
  // Stays zero, and no cell is written, when BoardCellOfPoint returns false.
  int column = 0, row = 0;
  if (BoardCellOfPoint(point.x, point.y, &column, &row)) SetGridCell(column, row, value);
}

void DrawObjectSprite(const SpriteRect& source, float left, float top, uint16_t priority, uint32_t color) {
  // Whole-pixel corners; only the position is truncated, not the size.
  const float x = static_cast<float>(TruncateToInt(left));
  const float y = static_cast<float>(TruncateToInt(top));
  DrawImageEx(kObjectSheetSet, source, SpriteRect{x, y, source.w, source.h}, priority, 0, 0.5f, 0.5f, color, 0);
}

int RandomAngle() {
  // The shift leaves 0..2³¹ − 1, so the result spans 0..65536, one past 65535.
  return static_cast<int>((RandomU32() >> 1) % 65537u);
}

int AdvanceAngle(int angle, double step) {
  if (!std::isfinite(step)) return angle % 65536;
  // Truncating and reducing the step first keeps the sum small and exact; for example, 65000 +
  // 1000.7 becomes 66000, then 464.
  const double sum = static_cast<double>(angle) + std::fmod(std::trunc(step), 65536.0);
  return static_cast<int>(std::fmod(sum, 65536.0));
}

float WrapAngle(float angle) {
  if (!std::isfinite(angle)) return 0.0f;
  return static_cast<float>(std::fmod(static_cast<double>(angle), 65536.0));
}

bool PlayerOverlapsHorizontally(const ObjectBox& block) {
  return g_Player.BoxRight > block.left && g_Player.BoxLeft < block.right;
}

bool LandPlayerOn(const ObjectBox& block) {
  cPlayer& p = g_Player;
  const float half = static_cast<float>(p.HalfHeight);
  if (!PlayerOverlapsHorizontally(block) || p.BoxBottom < block.top || p.BoxBottom > block.bottom) return false;
  // The top must lie within 5 pixels above the player's centre-based bottom: with a half height of
  // 20 and PositionY 100, the top must be at least 115. Written as a negation, so a NaN also
  // refuses the landing.
  if (!(block.top >= half + p.PositionY - 5.0f)) return false;
  p.StandingOnBlock = 1;
  p.SafePositionY = block.top - half;
  p.BoxBottom = block.top;
  p.BoxTop = block.top - 2.0f * half;
  return true;
}

void CarryRidingPlayer(float speed, float verticalSpeed) {
  cPlayer& p = g_Player;
  p.VelocityY += verticalSpeed;
  p.SafePositionY += verticalSpeed;
  if (p.OnGround) {
    p.VelocityX += speed;
    // On the ground, a rising block (negative step) adds its step again, and a sinking one cancels
    // the step added above.
    p.VelocityY += verticalSpeed < 0.0f ? verticalSpeed : -verticalSpeed;
  }
  if (p.WallFlags[0] == 0) p.SafePositionX += speed;
  // Either flag undoes the horizontal carry, and flag 3 is cleared.
  if (p.WallFlags[2] || p.WallFlags[3]) {
    p.VelocityX -= speed;
    p.WallFlags[3] = 0;
  }
}

void RefreshPlayerBox() {
  cPlayer& p = g_Player;
  p.Radius = p.BaseRadius;
  p.VerticalAimOffset = 0.0f;
  p.BoxLeft = p.SafePositionX - static_cast<float>(p.HalfWidth);
  p.BoxRight = p.SafePositionX + static_cast<float>(p.HalfWidth);
  p.BoxTop = p.SafePositionY - static_cast<float>(p.HalfHeight);
  p.BoxBottom = p.SafePositionY + static_cast<float>(p.HalfHeight);
}
