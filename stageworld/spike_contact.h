// What the spike kinds share: the contact of the player's box with a spike's pointed side, and the
// player's guards that make every spike ignore it.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

// Contact with the pointed side of box `spike` facing `direction` (8 up, 2 down, 4 left, 6 right). The
// lethal spike catches a player up to 2 px above its top, but only one standing on a block.
bool SpikeContact(const ObjectBox& spike, int direction, bool lethal);

// The guard timer, the spike-down flag or the guard flag: spikes leave the player alone.
bool PlayerGuarded();

// The hit of a lethal spike or ball: in enjoy mode one point and the spike-down flag (the ball also bursts
// unless the player is invulnerable); otherwise a burst unless invulnerable, and the full starting hit
// points through any invulnerability.
void LethalSpikeHit(bool burstInEnjoyMode);

// The sprite of a spike facing `direction` from the object sheet row at sourceY; other states draw nothing.
void DrawSpikeSprite(int direction, const Vec2f& drawPosition, float sourceY);
