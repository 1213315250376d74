// Music by id and the music layers.
#pragma once

namespace SoundPlayer {
class CSoundPlayer;
}

// The single track of the current music id; null when there is none.
extern SoundPlayer::CSoundPlayer* g_BgmPlayer;

// Releases the music layers (shutdown, before the music player).
void ReleaseBgmLayers();
