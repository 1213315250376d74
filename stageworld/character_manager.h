// The object world: stage objects, hit boxes and the pools of effect records, bullets and coins.
#pragma once

// Creates the pools of the game set-up.
void InitObjectPools();
// Deletes every record of the main effect ring and empties it (shutdown).
void ReleaseMainEffectRing();
