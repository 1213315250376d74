// Music by id and the music layers.
#pragma once

// Releases the music layers (shutdown, before the music player).
void ReleaseBgmLayers();
