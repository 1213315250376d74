// Music by id: one streamed track, or two layers that play in step with one of them heard, at the music
// volume of the settings; and the operations on the layers.
#pragma once

#include <vector>

namespace SoundPlayer {
class CSoundPlayer;
}

// Id of the last request that got past the same-id test.
extern int g_CurrentBgmId;
// The single track of the current music id; null when there is none.
extern SoundPlayer::CSoundPlayer* g_BgmPlayer;
// The layer tracks of the current id, in load order; empty for single-track ids.
extern std::vector<SoundPlayer::CSoundPlayer*> g_BgmLayers;
// Index of the audible layer; survives the release of the layers.
extern int g_BgmLayerIndex;
// The layer PlayBgm makes audible; the scenes choose it.
extern int g_BgmPreferredLayer;

// Plays the music of an id (ids without music give silence). A repeated id keeps what still plays.
void PlayBgm(int id);
// Appends a player to the layers (volume 1, heard only when it is the audible layer); returns its index.
int AddBgmLayer(SoundPlayer::CSoundPlayer* player);
// Makes another layer audible: a cross-fade of `fadeSeconds` after `delaySeconds` while the layers play, at
// once while they are stopped. Nothing for an index past the layers.
void SwitchBgmLayer(float fadeSeconds, float delaySeconds, int index);
void StopBgmLayers();
// Stops and releases every layer, in order, and empties the list; the layer index stays.
void ReleaseBgmLayers();
void SetBgmLayerVolume(float volume);
// The music part of the shutdown: stops and releases the layers, then the single track; the ids stay.
void ReleaseBgm();
// At process exit, after the kit is shut down: frees the list's storage. The shutdown has released the
// layers by then, so this makes no kit call.
void DestroyBgmLayerList();

// Releases the music players and returns every music global to its start value.
void ResetBgm();
