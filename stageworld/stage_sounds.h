// The puzzle stage's own sound effects, queued once by LoadStageResources into the stage's sound list,
// and the null-safe play every stage sound goes through.
#pragma once

namespace SoundPlayer {
class CSoundPlayer;
}
namespace Tarvo::Resource {
class AsyncLoadResourceList;
}

extern SoundPlayer::CSoundPlayer* g_SeMenuDecideStage;  // "SE/menudecide.wav"
extern SoundPlayer::CSoundPlayer* g_SeMenuFocus;        // "SE/menufocus.wav"
extern SoundPlayer::CSoundPlayer* g_SeStageClear;       // "SE/stageclear.wav"
extern SoundPlayer::CSoundPlayer* g_SePuni;             // "SE/puni.wav"
extern SoundPlayer::CSoundPlayer* g_SeGoal;             // "SE/goal.wav"
extern SoundPlayer::CSoundPlayer* g_SeHpRecover;        // "SE/hpkaihuku.wav"
extern SoundPlayer::CSoundPlayer* g_SeOneUp;            // "SE/1UP.wav"
extern SoundPlayer::CSoundPlayer* g_SeSpring;           // "SE/bane.wav"
extern SoundPlayer::CSoundPlayer* g_SeBlockOpen;        // "SE/blockopen.wav"
extern SoundPlayer::CSoundPlayer* g_SeSecretMoon;       // "SE/secretmoon.wav"
extern SoundPlayer::CSoundPlayer* g_SeFloorBreak;       // "SE/floorbrake.wav"
extern SoundPlayer::CSoundPlayer* g_SeBreakBlock;       // "SE/brakeblock.wav"
extern SoundPlayer::CSoundPlayer* g_SeFloorBreakFirst;  // "SE/floorbrake_first.wav"
extern SoundPlayer::CSoundPlayer* g_SeCharge;           // "SE/charge.wav"
extern SoundPlayer::CSoundPlayer* g_SeChargeEnd;        // "SE/charge_end.wav"
extern SoundPlayer::CSoundPlayer* g_SeSwing;            // "SE/swing.wav"

// Plays an effect from the top; nothing while the player has not been loaded.
void PlaySe(SoundPlayer::CSoundPlayer* player);

// Queues the stage effects into the list once per process; later calls keep the loaded ones.
void LoadStageSounds(Tarvo::Resource::AsyncLoadResourceList& list);
// Forgets the stage effects (the list that owns them must have been given back first) and deletes the
// players the list never took (sound disabled).
void ResetStageSounds();
