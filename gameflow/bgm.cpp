// Music by id and the music layers.
#include "gameflow/bgm.h"

SoundPlayer::CSoundPlayer* g_BgmPlayer = nullptr;

// No music layer exists yet.
void ReleaseBgmLayers() {}
