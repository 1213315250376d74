// The spike: hurts the player record touching its pointed side.
#include "stageworld/objects/Toge_Normal.h"

#include <algorithm>
#include <cstdint>

#include "records/player.h"
#include "stageworld/object_defeat.h"
#include "stageworld/spike_contact.h"

namespace {

bool IsDirection(int state) {
  return state == 8 || state == 2 || state == 4 || state == 6;
}

// Two spikes side by side in taken cells meet at a joint; a player whose logical centre lies beyond this
// spike, over the neighbour, belongs to the neighbour. Grid reads beside the grid read as free.
bool JointAllowsHit(const cEnemyObjectBase& spike) {
  const float safeX = g_Player.SafePositionX;
  const bool inside = safeX > spike.Box.left && safeX < spike.Box.right;
  const int c = spike.SolidCell.column, r = spike.SolidCell.row;
  if (safeX >= spike.DrawPosition.x && (GridCellAt(c + 1, r) == 0 || inside)) return true;
  return safeX <= spike.DrawPosition.x && (GridCellAt(c - 1, r) == 0 || inside);
}

}  // namespace

void Toge_Normal::Interact() {
  if (IsDirection(State)) {
    HalfWidth = HalfHeight = 20.0f;
    Box = {DrawPosition.y - 20.0f, DrawPosition.x - 20.0f, DrawPosition.x + 20.0f, DrawPosition.y + 20.0f};
  }
  if (g_Player.InvulnerableFrames > 0 || PlayerGuarded()) return;
  if (!SpikeContact(Box, State, false)) return;
  if ((State == facing::kUp || State == facing::kDown) && !JointAllowsHit(*this)) return;
  SpawnHitBurst(g_Player.PositionX, g_Player.PositionY);
  const int64_t damage = int64_t{g_StagePlayState.StageLevel} * 2;
  g_Player.TakeDamage(static_cast<int>(std::clamp<int64_t>(damage, INT32_MIN, INT32_MAX)));
}

void Toge_Normal::DrawSelf() {
  DrawSpikeSprite(State, DrawPosition, 0.0f);
}
