// The kit's sound operations: loading WAV and OGG sounds into handles, playing, stopping, volume, length and
// loop points. Everything is mixed by the kit itself at 48 kHz stereo and handed to the audio device.
#pragma once

#include <cstdint>

/// How the next DxLoadSoundFile keeps the sound: 0, 1 and 2 decode it whole into memory (effects, voices);
/// 3 streams it from the file while it plays (music), so its memory stays bounded however long it runs.
/// Returns 0, or -1 for any other mode.
int DxSetSoundLoadMode(int mode);

/// Loads a WAV (PCM, 8 or 16 bit, mono or stereo) or an OGG Vorbis file through the file hooks. An OGG's
/// "LOOPSTART=" and "LOOPLENGTH=" comments (in samples) set the part a looping play repeats.
/// bufferCount (1..8) is how many plays of the sound may overlap; sharedHandle must be -1.
/// Asynchronous while DxSetAsyncLoad(1) is in force. Returns the handle, or -1 with the reason in the log.
int DxLoadSoundFile(const char16_t* path, int bufferCount, int sharedHandle);

/// Play types for DxPlaySound.
enum : int {
  kDxPlayOnce = 1,  // plays to the end, then stops
  kDxPlayLoop = 3,  // repeats the loop part (the whole sound unless loop points say otherwise)
};

/// Plays a sound. fromTop 1 starts a new play from the beginning: a memory sound starts another of its
/// overlapping plays (restarting the oldest when all are busy), a streamed sound restarts. fromTop 0
/// continues the play that was stopped where it stopped (from the beginning when it had ended).
/// Returns 0, or -1 for an unknown, failed or still loading handle.
int DxPlaySound(int handle, int playType, int fromTop);
/// Stops every play of a sound at once; its position is kept for DxPlaySound(..., 0).
int DxStopSound(int handle);

/// Volume 0..255 (values outside are clamped), heard from the next mixed sample on. The gain curve keeps the
/// sound's power proportional to the volume: gain = sqrt(volume / 255), so 255 is unity, 128 is about
/// -3 dB, 64 about -6 dB and 0 is silence.
int DxSetSoundVolume(int handle, int volume);

/// Length of the sound in milliseconds, or -1.
int64_t DxGetSoundLengthMs(int handle);
/// Moves the start of the loop part to a time (ms) or a sample of the sound; the end of the loop part stays.
/// Returns -1 when the point is not before the end of the loop part.
int DxSetSoundLoopStartMs(int handle, int64_t milliseconds);
int DxSetSoundLoopStartSamples(int handle, int64_t samples);
