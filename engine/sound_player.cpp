// Sound players and groups.
#include "engine/sound_player.h"

// No sound is played yet.
void UpdateSoundPlayers() {}
void CreateGameSoundGroups() {}
void ReleaseGameSounds() {}
