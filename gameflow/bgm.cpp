// Music by id and the music layers.
#include "gameflow/bgm.h"

// No music layer exists yet.
void ReleaseBgmLayers() {}
