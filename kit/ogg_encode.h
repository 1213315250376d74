// OGG Vorbis encoding for the tools that make demo music and for test fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

/// Loop points written as "LOOPSTART=" and "LOOPLENGTH=" comments, in samples; -1 leaves a comment out.
struct OggLoopComments {
  int64_t start = -1;
  int64_t length = -1;
};

/// Encodes interleaved float samples (1 or 2 channels, -1..1) at a VBR quality of -0.1..1.0.
/// Empty on failure (bad channel count or rate, encoder refused the settings).
std::vector<uint8_t> EncodeOggVorbis(const float* samples, int64_t frames, int channels, int rate, float quality,
                                     const OggLoopComments& loop);

/// The same, written to a file (UTF-8 path) through a temporary file renamed over it. False on failure.
bool EncodeOggVorbisFile(const std::string& path, const float* samples, int64_t frames, int channels, int rate,
                         float quality, const OggLoopComments& loop);

}  // namespace kit
