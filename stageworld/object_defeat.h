// The bursts of the defeat family and the stage's hit bookkeeping: the screen shake a hit starts, the
// stage's count of player hits, and the two stage flags the player's hit reads and clears.
#pragma once

#include <cstdint>

struct StageHitState {
  int ShakeFrames = 0;  // a shake runs while above 0
  float ShakeStrength = 0.0f;
  int ShakeAngle = 0;  // direction of the shake in 16-bit turns
  int DamageCounter = 0;  // player hits taken on this stage
  uint8_t SecondStopFlag = 0;  // blocks player hits while set; nothing in this game sets it
  uint8_t FlagByte = 0;  // cleared by a player hit
};

extern StageHitState StageHits;

// Starts a shake unless one runs.
void StartScreenShake(float strength, int frames, int angle);
void ResetStageHits();

// Six effects 127 and six effects 40 with random speeds and angles, then effect 71, at (x, y).
void SpawnStandardBurst(float x, float y);
// Effect 70 at (x, y), effect 110 at (0, 0), and twelve rays of effects 52 and 57 from (x, y).
void SpawnHitBurst(float x, float y);
