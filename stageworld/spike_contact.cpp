// The spike kinds' contact rule and the lethal hit.
#include "stageworld/spike_contact.h"

#include "records/player.h"
#include "records/save_data.h"
#include "stageworld/checked_convert.h"
#include "stageworld/kind_support.h"
#include "stageworld/object_defeat.h"

namespace {

constexpr int kLethalDamage = 10;  // the player's full starting hit points

bool HorizontalOverlap(const ObjectBox& s) {
  // The comparisons are strict, so boxes that only share an edge do not overlap.
  return g_Player.BoxRight > s.left && s.right > g_Player.BoxLeft;
}

bool VerticalOverlap(const ObjectBox& s) {
  return g_Player.BoxBottom > s.top && s.bottom > g_Player.BoxTop;
}

}  // namespace

// Each case checks the player's facing side against the spike's pointed side within a small band
// of pixels. For an upward spike with top 100, a lethal spike accepts a box bottom of 98..101 and
// a plain spike accepts 100..101.
bool SpikeContact(const ObjectBox& s, int direction, bool lethal) {
  const cPlayer& p = g_Player;
  switch (direction) {
    case facing::kUp: {
      const float above = lethal ? 2.0f : 0.0f;
      const bool onTop = p.BoxBottom >= s.top - above && p.BoxBottom <= s.top + 1.0f;
      // The player must not be rising, and a lethal spike also needs the player to stand on a
      // block.
      return HorizontalOverlap(s) && onTop && (!lethal || p.StandingOnBlock) && p.VelocityY >= 0.0f;
    }
    case facing::kDown:
      // The box top must be within 1 pixel above to 2 pixels below the spike's bottom, with the
      // player not falling.
      return HorizontalOverlap(s) && p.BoxTop >= s.bottom - 1.0f && p.BoxTop <= s.bottom + 2.0f && p.VelocityY <= 0.0f;
    case facing::kLeft:
      // The band is one pixel either side of the spike's left edge, with the player not moving
      // left.
      return VerticalOverlap(s) && p.BoxRight >= s.left - 1.0f && p.BoxRight <= s.left + 1.0f && p.VelocityX >= 0.0f;
    case facing::kRight:
      return VerticalOverlap(s) && p.BoxLeft == s.right && p.VelocityX <= 0.0f;
    default:
      return false;
  }
}

bool PlayerGuarded() {
  // Any one of the three conditions is enough.
  return g_Player.GuardTimer > 0 || g_Player.SpikeDown || g_Player.Guard;
}

void LethalSpikeHit(bool burstInEnjoyMode) {
  cPlayer& p = g_Player;
  if (g_GlobalSaveData.EnjoyMode) {
    if (burstInEnjoyMode && p.InvulnerableFrames <= 0) SpawnHitBurst(p.PositionX, p.PositionY);
    p.TakeDamage(1);
    // The spike-down flag makes PlayerGuarded true, so later spikes ignore the player after the
    // one-point hit.
    p.SpikeDown = 1;
    return;
  }
  // The burst is decided before the invulnerability is cleared.
  if (p.InvulnerableFrames <= 0) SpawnHitBurst(p.PositionX, p.PositionY);
  // Clearing the frames first lets TakeDamage apply, because it returns early while invulnerable
  // frames remain.
  p.InvulnerableFrames = 0;
  p.TakeDamage(kLethalDamage);
}

void DrawSpikeSprite(int direction, const Vec2f& drawPosition, float sourceY) {
  float sourceX = 0.0f;
  switch (direction) {
    case facing::kUp: sourceX = 640.0f; break;
    case facing::kLeft: sourceX = 680.0f; break;
    case facing::kDown: sourceX = 720.0f; break;
    case facing::kRight: sourceX = 760.0f; break;
    // An unknown direction returns before drawing.
    default: return;
  }
  // Truncating to whole pixels keeps the 60 x 60 sprite on pixel boundaries, centred 30 pixels
  // each way.
  const float x = static_cast<float>(TruncateToInt(drawPosition.x));
  const float y = static_cast<float>(TruncateToInt(drawPosition.y));
  DrawObjectSprite({sourceX, sourceY, 60.0f, 60.0f}, x - 30.0f, y - 30.0f, 40267, kOpaqueWhite);
}
