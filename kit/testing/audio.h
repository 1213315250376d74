// Test seam of the kit's sound: the mix pulled offline, as the audio device would receive it.
#pragma once

#include <cstdint>
#include <vector>

namespace kit::testing {

/// The kit mixes at this rate, in interleaved stereo float.
inline constexpr int kAudioRate = 48000;

/// Mixes the next `frames` frames of the kit's output into `out` (2 x frames floats), first topping up every
/// streamed sound, in blocks of the size the device uses. Meant for headless runs: while an audio device is
/// open it is the mix's only consumer and this gives silence.
void PullAudio(float* out, int frames);
std::vector<float> PullAudio(int frames);

/// 1 while any play of the sound is running, 0 when none is, -1 for an unknown handle.
int SoundPlaying(int handle);

/// The volume (0..255) last set on a sound, read back from its gain; -1 for an unknown handle.
int SoundVolume(int handle);

/// How many times so far a playing stream found nothing decoded (a gap was heard).
int64_t StreamUnderruns();

}  // namespace kit::testing
