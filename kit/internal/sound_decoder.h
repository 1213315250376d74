// Decoders for the sound formats the kit reads: PCM WAV and OGG Vorbis, both read through a HookedFile.
// A decoder hands out interleaved stereo float frames at the file's own rate (mono is doubled).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/internal/hooked_file.h"

namespace kit::detail {

// Loop points as the file declares them, in frames of the file's rate; -1 when not given.
struct DeclaredLoop {
  int64_t start = -1;
  int64_t length = -1;
};

class SoundDecoder {
 public:
  virtual ~SoundDecoder() = default;
  int Rate() const { return rate_; }
  int Channels() const { return channels_; }
  // Frames in the file; -1 when the file does not say.
  int64_t LengthFrames() const { return length_; }
  const DeclaredLoop& Loop() const { return loop_; }
  // Decodes up to `frames` stereo frames into `stereo`. Returns the frames written: 0 at the end or on a
  // decoding error (which is logged).
  virtual int Read(float* stereo, int frames) = 0;
  // Moves to a frame; false when the file cannot seek there.
  virtual bool Seek(int64_t frame) = 0;

 protected:
  int rate_ = 0;
  int channels_ = 0;
  int64_t length_ = -1;
  DeclaredLoop loop_;
};

// Chooses the format by the first bytes ("RIFF"/"WAVE" or "OggS"). Null with the reason in `error` when the
// data is not a sound the kit plays.
std::unique_ptr<SoundDecoder> OpenSoundDecoder(std::unique_ptr<HookedFile> file, std::string& error);
std::unique_ptr<SoundDecoder> OpenWavDecoder(std::unique_ptr<HookedFile> file, std::string& error);
std::unique_ptr<SoundDecoder> OpenOggDecoder(std::unique_ptr<HookedFile> file, std::string& error);

// Rates outside this range are refused as damaged headers.
inline constexpr int kMinSoundRate = 1000;
inline constexpr int kMaxSoundRate = 384000;

}  // namespace kit::detail
