// The kit's mixer: sound handles, their plays (voices), the streaming of music, and the mix itself.
//
// Threads and locks. The mix runs on the audio device's thread (or, headless, on the thread that pulls it
// offline) and holds the mix lock for one block; main-thread calls hold it only to change a few fields, so
// neither side waits long. Streamed sounds are decoded ahead by a feeder (a thread of its own with a
// device, or the offline pull) into a fixed ring under the feed lock; the feed lock is always taken before
// the mix lock, and nothing is allocated, freed or read from a file while the mix lock is held.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/internal/handle_table.h"
#include "kit/internal/memory_counters.h"
#include "kit/internal/sound_decoder.h"

namespace kit::detail {

inline constexpr int kMixRate = 48000;
inline constexpr int kMaxSoundBuffers = 8;

// Linear-interpolating rate converter to 48 kHz that carries its position across blocks, so a stream
// converted block by block is continuous.
class RateConverter {
 public:
  void Reset(int sourceRate);
  bool Passthrough() const { return step_ == 1.0; }
  // Appends the converted frames of `frames` stereo input frames to `out` (whose size is the frame count x2).
  void Process(const float* in, int frames, std::vector<float>& out);
  // Most output frames `frames` input frames can give.
  int MaxOutput(int frames) const;

 private:
  double step_ = 1.0;  // source frames per output frame
  double pos_ = 0.0;   // source position of the next output frame; -1 is the last frame of the previous block
  float prev_[2] = {0.0f, 0.0f};
};

class SoundObject : public HandleObject {
 public:
  SoundObject() : HandleObject(HandleKind::Sound) {}
  ~SoundObject() override;

  // Filled by the load (possibly on a loading thread) before the handle reports ready; fixed afterwards.
  bool streamed = false;
  int bufferCount = 1;
  std::string path;                         // as loaded (UTF-8), for the test log of plays
  int sourceRate = 0;
  int64_t sourceFrames = 0;                 // may be 0 for a stream whose length is unknown
  std::vector<float> pcm;                   // memory sounds: 48 kHz stereo
  std::unique_ptr<SoundDecoder> decoder;    // streamed sounds
  CountedBytes heldBytes;                   // pcm and ring, counted once loaded

  // Loop part in source frames [loopStart, loopEnd); read and written under both locks.
  int64_t loopStart = 0;
  int64_t loopEnd = 0;

  // Mix state, under the mix lock.
  struct Voice {
    bool playing = false;
    int64_t pos = 0;  // 48 kHz frames (memory sounds)
    uint64_t serial = 0;
  };
  Voice voices[kMaxSoundBuffers];
  int lastVoice = -1;
  bool loop = false;
  bool active = false;  // in the mixer's list of sounds with running plays
  float gain = 1.0f;
  float heardGain = 1.0f;  // the gain of the last mixed frame; changes glide from it
  std::vector<float> ring; // streamed sounds: decoded frames waiting to be mixed
  size_t ringRead = 0, ringCount = 0;  // in frames
  bool streamEnded = false;

  // Feed state, under the feed lock.
  struct Feed {
    bool primed = false;   // started once, so the feeder keeps its ring filled
    bool loop = false;
    int64_t sourcePos = 0;
    RateConverter converter;
    std::vector<float> decoded, converted;
  } feed;
};

// The main thread's operations on a ready sound.
int PlaySound(SoundObject& sound, bool loop, bool fromTop);
void StopSound(SoundObject& sound);
bool SoundPlaying(SoundObject& sound);
void SetSoundGain(SoundObject& sound, float gain);
float SoundGain(SoundObject& sound);
// Loop start in source frames; false when it is not before the loop end.
bool SetSoundLoopStart(SoundObject& sound, int64_t frame);

// Mixes `frames` frames of interleaved stereo into out (overwritten), as the device would hear them.
void MixAudio(float* out, int frames);
// Tops up the ring of every started stream (the feeder's pass). Returns the microseconds until a playing
// stream has room for another block, or -1 when no stream plays (the feeder then sleeps until woken).
int64_t FeedStreams();
// Wakes the feeder at once: a stream has started (a no-op without an audio device).
void WakeFeeder();
// Number of times a playing stream found its ring empty (a gap was heard).
int64_t StreamUnderruns();

// Device side: opened by StartAudio unless headless. With no device the mix is pulled offline.
bool AudioDeviceOpen();

}  // namespace kit::detail
