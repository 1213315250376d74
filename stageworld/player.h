// The one player record.
#pragma once

class cPlayer {
 public:
  int MaxHitPoints = 0;
  int Level = 0;
  float Power = 0.0f;  // the growth value the save slot keeps
  unsigned Experience = 0;
  unsigned NextLevel = 0;  // experience needed for the next level
  float PositionX = 0.0f;
  float PositionY = 0.0f;
};

extern cPlayer g_Player;

// g_Player to its program-start values.
void ConstructPlayerGlobal();
void ResetPlayerState();
