// The fuse and explosion the three placed bombs share. Run state 0 burns the fuse, 1 explodes; the frame
// timer (advanced by the activation pass) counts the frames of each, from 0 on the frame the explosion
// starts. While exploding a bomb's radius is its reach.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

struct FuseBombProfile {
  int lastFuseFrame;      // the explosion starts once the frame timer passes it
  float speedDecay;       // horizontal speed lost per frame
  bool setsVerticalSpeed; // on frame 1 the vertical speed := parameter A
  float radiusStep, radiusMax;
  int lastExplodingFrame; // removed after this exploding frame
};

// Speed decay and the fuse. True when the bomb is exploding after this step (it may have started now);
// false while the fuse burns or when a hit of damage 5 or 6 has removed the bomb unexploded.
bool BurnFuse(cEnemyObjectBase& bomb, const FuseBombProfile& profile, bool setOffNow);
// The radius grows toward its limit; the removal flag is set after the last exploding frame.
void GrowBlast(cEnemyObjectBase& bomb, const FuseBombProfile& profile, float radiusMax);
// The bomb sound (shared cooldown 43) and six puffs on a circle of radius 20 around the bomb.
void BombBurst(const cEnemyObjectBase& bomb);
// Puff i (0..5) of that circle, at the angle 10922 i.
void BombPuff(const cEnemyObjectBase& bomb, int i);
// One puff of smoke (kinds 56 and 57) within 10 pixels of the bomb.
void BombSmoke(const cEnemyObjectBase& bomb);
// A fused bomb's burning sprite (image set 90); nothing once it explodes.
void DrawFuseBomb(cEnemyObjectBase& bomb, uint32_t color);
// Within reach of an explosion: distance between the draw positions at most the sum of the radii.
bool WithinBlast(const cEnemyObjectBase& bomb, const cEnemyObjectBase& other);
