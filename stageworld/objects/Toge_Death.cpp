// The lethal spike.
#include "stageworld/objects/Toge_Death.h"

#include "records/player.h"
#include "stageworld/spike_contact.h"

void Toge_Death::Interact() {
  // Only top and bottom are rebuilt from the draw position each frame; left and right stay as they
  // are.
  Box.top = DrawPosition.y - HalfHeight;
  Box.bottom = DrawPosition.y + HalfHeight;
  if (!SpikeContact(Box, State, true)) return;
  // A guarded or already defeated player takes no lethal hit.
  if (PlayerGuarded() || g_Player.HitPoints <= 0) return;
  LethalSpikeHit(false);
}

void Toge_Death::DrawSelf() {
  DrawSpikeSprite(State, DrawPosition, 40.0f);
}
