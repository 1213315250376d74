// The shared effect players and the sound part of the shutdown.
#include "records/shared_sounds.h"

// Every player here must also be listed in kEffectPlayers below, or the shutdown never releases
// it; each starts null, and PlaySharedEffect skips a null one.
SoundPlayer::CSoundPlayer* g_SeDirectChange = nullptr;
SoundPlayer::CSoundPlayer* g_SeSwitchCountOn = nullptr;
SoundPlayer::CSoundPlayer* g_SeSwitchTimeEnd = nullptr;
SoundPlayer::CSoundPlayer* g_SeLiftOn = nullptr;
SoundPlayer::CSoundPlayer* g_SeStageStart = nullptr;
SoundPlayer::CSoundPlayer* g_SeMenuOpen = nullptr;
SoundPlayer::CSoundPlayer* g_SeMenuOpen2 = nullptr;
SoundPlayer::CSoundPlayer* g_SeCursor = nullptr;
SoundPlayer::CSoundPlayer* g_SeDecide = nullptr;
SoundPlayer::CSoundPlayer* g_SeStageStart2 = nullptr;
SoundPlayer::CSoundPlayer* g_SeStageOnFocus = nullptr;
SoundPlayer::CSoundPlayer* g_SeCancel = nullptr;
SoundPlayer::CSoundPlayer* g_SePage = nullptr;
SoundPlayer::CSoundPlayer* g_SeGravityChange = nullptr;
SoundPlayer::CSoundPlayer* g_SeFreeze = nullptr;
SoundPlayer::CSoundPlayer* g_SeBiribiri = nullptr;
SoundPlayer::CSoundPlayer* g_SeCrystalBreak = nullptr;
SoundPlayer::CSoundPlayer* g_SeIce = nullptr;
SoundPlayer::CSoundPlayer* g_SeBomb = nullptr;
SoundPlayer::CSoundPlayer* g_SeGroundPunch = nullptr;
SoundPlayer::CSoundPlayer* g_SeAquaDash = nullptr;
SoundPlayer::CSoundPlayer* g_SeGroundPunch2 = nullptr;

namespace {

using SoundPlayer::CSoundPlayer;

// The release order of the shutdown: the order in which the title loads them.
SoundPlayer::CSoundPlayer** const kEffectPlayers[] = {
    &g_SeDirectChange, &g_SeSwitchCountOn, &g_SeSwitchTimeEnd, &g_SeLiftOn,       &g_SeStageStart,
    &g_SeMenuOpen,     &g_SeMenuOpen2,     &g_SeCursor,        &g_SeDecide,       &g_SeStageStart2,
    &g_SeStageOnFocus, &g_SeCancel,        &g_SePage,          &g_SeGravityChange, &g_SeFreeze,
    &g_SeBiribiri,     &g_SeCrystalBreak,  &g_SeIce,           &g_SeBomb,         &g_SeGroundPunch,
    &g_SeAquaDash,     &g_SeGroundPunch2};

}  // namespace

// Walks the globals by address, so each can be both released and cleared in place, in the order
// kEffectPlayers gives.
void ReleaseSharedEffectPlayers() {
  for (CSoundPlayer** slot : kEffectPlayers) {
    // A player never loaded stays null and is skipped; clearing it afterwards means a second call,
    // or a later PlaySharedEffect, never reaches a released player.
    if (*slot) (*slot)->Release();
    *slot = nullptr;
  }
}

// The effect players go first, then the two groups.
void ReleaseGameSounds() {
  ReleaseSharedEffectPlayers();
  // Same release-then-clear pattern as the effect players, so calling ReleaseGameSounds twice
  // releases each group at most once.
  if (g_SeGroupe) g_SeGroupe->Release();
  g_SeGroupe = nullptr;
  if (g_VoiceGroupe) g_VoiceGroupe->Release();
  g_VoiceGroupe = nullptr;
}
