// Sound players with timed fades, player groups, and the pump's fade pass.
#pragma once

// The pump's pass over every live player: advances fades.
void UpdateSoundPlayers();
// Creates the effect and voice groups of the game set-up.
void CreateGameSoundGroups();
// The sound part of the shutdown: effect players, music layers, the music player, then the groups.
void ReleaseGameSounds();
