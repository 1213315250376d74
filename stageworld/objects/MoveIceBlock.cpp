// The sliding ice block: sinks under the player and shatters at a wall.
#include "stageworld/objects/MoveIceBlock.h"

#include <algorithm>

#include "engine/angles_random.h"
#include "engine/sound_player.h"
#include "records/player.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/kind_support.h"
#include "stageworld/stage_sounds.h"

namespace {

constexpr float kSinkSpeed = 3.0f;

void BreakIntoShards(MoveIceBlock& block) {
  PlaySe(g_SeCrystalBreak);
  block.RemovalFlag = 1;
  block.Speed = block.VerticalSpeed = 0.0f;
  const float x = block.DrawPosition.x, y = block.DrawPosition.y, d = 0.4f * block.HalfWidth;
  struct Corner {
    float dx, dy;
    int angle;
  };
  static constexpr Corner kCorners[4] = {{-1, -1, 40960}, {1, -1, 57344}, {-1, 1, 24576}, {1, 1, 8192}};
  static constexpr int kSubKinds[3] = {0, 4, 8};
  int subKind = 0;
  for (const Corner& c : kCorners) {
    subKind = kSubKinds[(RandomU32() >> 1) % 3u];
    cCharacterManagerObj.CreateEffect(x + c.dx * d, y + c.dy * d, kEffect119Sparkler, 3.0f, c.angle, subKind, 255, 0, 1.0f, 0.0f, 0);
  }
  const int r = static_cast<int>((RandomU32() >> 1) % 32769u);
  for (int angle : {r, r + 32768}) {
    cCharacterManagerObj.CreateEffect(x + d, y + d, kEffect119Sparkler, 3.0f, angle, subKind, 255, 0, 1.0f, 0.0f, 0);
  }
}

}  // namespace

// The floating block sinks when first stood on and then drifts up: below 0 the vertical speed gains 0.4,
// above 0 it loses 0.4, both on the same frame, so it settles at about -0.2 px a frame.
void MoveIceBlock::Update() {
  if (StatusFlag) {
    VerticalSpeed = std::max(VerticalSpeed - 0.2f, -3.0f);
  } else {
    if (VerticalSpeed < 0.0f) VerticalSpeed += 0.4f;
    if (VerticalSpeed > 0.0f) VerticalSpeed -= 0.4f;
  }
  if (Riding) CarryRidingPlayer(Speed, VerticalSpeed);
  Position.x += Speed;
  Position.y += VerticalSpeed;
  UpdateBox();
}

// A solid met at either side shatters the block: its box is 120 px wide, so a solid in the next cell
// already touches it.
void MoveIceBlock::Interact() {
  if (LandPlayerOn(Box)) Touched = 1;
  const bool riding = PlayerOverlapsHorizontally(Box) && g_Player.BoxBottom == Box.top;
  if (riding && !Riding) VerticalSpeed = kSinkSpeed;
  Riding = riding ? 1 : 0;
  CollideWithSolids();
  if (SideContact) BreakIntoShards(*this);
}
