// The player record.
#include "stageworld/player.h"

cPlayer g_Player;

void ConstructPlayerGlobal() {
  g_Player = cPlayer{};
  g_Player.MaxHitPoints = 10;
  g_Player.Level = 1;
  g_Player.Power = 10.0f;
  g_Player.Experience = 0;
  g_Player.NextLevel = 10;
  g_Player.PositionX = 200.0f;
  g_Player.PositionY = 80.0f;
}

// The player record has no per-attempt values yet.
void ResetPlayerState() {}
