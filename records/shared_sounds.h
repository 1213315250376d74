// The game's shared sound-effect players: loaded once by the title, played by every scene and the world,
// and released by the shutdown in a fixed order, before the effect and voice groups they belong to.
#pragma once

#include "engine/sound_player.h"

extern SoundPlayer::CSoundPlayer* g_SeDirectChange;
extern SoundPlayer::CSoundPlayer* g_SeSwitchCountOn;
extern SoundPlayer::CSoundPlayer* g_SeSwitchTimeEnd;
extern SoundPlayer::CSoundPlayer* g_SeLiftOn;
extern SoundPlayer::CSoundPlayer* g_SeStageStart;
extern SoundPlayer::CSoundPlayer* g_SeMenuOpen;
extern SoundPlayer::CSoundPlayer* g_SeMenuOpen2;
extern SoundPlayer::CSoundPlayer* g_SeCursor;
extern SoundPlayer::CSoundPlayer* g_SeDecide;
extern SoundPlayer::CSoundPlayer* g_SeStageStart2;
extern SoundPlayer::CSoundPlayer* g_SeStageOnFocus;
extern SoundPlayer::CSoundPlayer* g_SeCancel;
extern SoundPlayer::CSoundPlayer* g_SePage;
extern SoundPlayer::CSoundPlayer* g_SeGravityChange;
extern SoundPlayer::CSoundPlayer* g_SeFreeze;
extern SoundPlayer::CSoundPlayer* g_SeBiribiri;
extern SoundPlayer::CSoundPlayer* g_SeCrystalBreak;
extern SoundPlayer::CSoundPlayer* g_SeIce;
extern SoundPlayer::CSoundPlayer* g_SeBomb;
extern SoundPlayer::CSoundPlayer* g_SeGroundPunch;
extern SoundPlayer::CSoundPlayer* g_SeAquaDash;
extern SoundPlayer::CSoundPlayer* g_SeGroundPunch2;

// Plays a shared effect player; nothing while it is null (before the title has queued it).
inline void PlaySharedEffect(SoundPlayer::CSoundPlayer* player) {
  if (player) player->Play();
}

// Releases the shared effect players and sets their globals to null (again: nothing).
void ReleaseSharedEffectPlayers();
// The sound part of the shutdown: the effect players, then the groups. The music is released by a shutdown
// step of its own just before.
void ReleaseGameSounds();
