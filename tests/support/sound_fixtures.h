// Small sound files made by the tests themselves: PCM WAV bytes, OGG Vorbis through the kit's encoder, and
// a scratch folder they are written into.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "kit/ogg_encode.h"
#include "support/temp_folder.h"

namespace soundtest {

inline void Put16(std::vector<uint8_t>& b, int v) {
  b.push_back(uint8_t(v & 0xFF));
  b.push_back(uint8_t((v >> 8) & 0xFF));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

// A PCM WAV of raw integer samples (interleaved; 8-bit ones unsigned). dataSize overrides the data chunk's
// declared size when not -1.
inline std::vector<uint8_t> Wav(int channels, int rate, int bits, const std::vector<int>& samples,
                                int64_t dataSize = -1, int blockAlign = -1) {
  const int bytes = bits / 8;
  const uint32_t data = uint32_t(samples.size() * bytes);
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 36 + data);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, channels);
  Put32(b, uint32_t(rate));
  Put32(b, uint32_t(rate * channels * bytes));
  Put16(b, blockAlign >= 0 ? blockAlign : channels * bytes);
  Put16(b, bits);
  PutTag(b, "data");
  Put32(b, dataSize >= 0 ? uint32_t(dataSize) : data);
  for (int s : samples) {
    if (bits == 8) b.push_back(uint8_t(s));
    else Put16(b, s);
  }
  return b;
}

// A 16-bit stereo 48 kHz WAV holding `frames` frames of one constant value.
inline std::vector<uint8_t> ConstantWav(int frames, int value) {
  return Wav(2, 48000, 16, std::vector<int>(size_t(frames) * 2, value));
}

// A mono 48 kHz piece for loop tests: a 960 Hz intro before loopStart, a 480 Hz tone (period 100 samples) in
// the loop part, and silence after it, so playing past the loop end or jumping to the wrong start shows.
inline std::vector<float> LoopPiece(int64_t loopStart, int64_t loopLength, int64_t tail) {
  std::vector<float> pcm;
  const double kTwoPi = 6.283185307179586;
  for (int64_t i = 0; i < loopStart; ++i) pcm.push_back(float(0.5 * std::sin(kTwoPi * 960.0 * i / 48000.0)));
  for (int64_t i = 0; i < loopLength; ++i) pcm.push_back(float(0.5 * std::sin(kTwoPi * 480.0 * i / 48000.0)));
  pcm.insert(pcm.end(), size_t(tail), 0.0f);
  return pcm;
}

// A scratch folder removed with the object; Write answers a file's path as the kit takes it.
class ScratchDir {
 public:
  std::u16string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return testsupport::Wide(folder_.WriteBytes(name, bytes));
  }

 private:
  testsupport::TempFolder folder_;
};

}  // namespace soundtest
