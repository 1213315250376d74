// The PCM WAV decoder (8-bit unsigned and 16-bit signed, mono or stereo) and the format sniffing that picks
// a decoder. Every size in the header is checked against the file before it is used.
#include <algorithm>
#include <cstring>
#include <vector>

#include "kit/internal/little_endian.h"
#include "kit/internal/sound_decoder.h"

namespace kit::detail {
namespace {

// A file with more chunks than this before its data is treated as damaged.
constexpr int kMaxChunks = 256;
// Format tag 1 is plain PCM. 0xFFFE marks the extensible header, whose real tag ReadFormat reads
// from the sub-format.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

struct WavFormat {
  uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
};

class WavDecoder : public SoundDecoder {
 public:
  // frames is the count of whole frames in the data chunk. The file is not positioned here:
  // OpenWavDecoder calls Seek(0) right after construction.
  WavDecoder(std::unique_ptr<HookedFile> file, const WavFormat& fmt, int64_t dataOffset, int64_t frames)
      : file_(std::move(file)), blockAlign_(fmt.blockAlign), bits_(fmt.bits), dataOffset_(dataOffset) {
    rate_ = static_cast<int>(fmt.rate);
    channels_ = fmt.channels;
    length_ = frames;
  }

  int Read(float* stereo, int frames) override {
    int done = 0;
    while (done < frames && position_ < length_) {
      // Each pass is bounded by the request, the frames left and kChunkFrames, so bytes_ never
      // exceeds 4096 × 4 bytes. For example, a request for 10000 frames reads 4096, 4096, then
      // 1808.
      int n = static_cast<int>(std::min<int64_t>({frames - done, length_ - position_, kChunkFrames}));
      bytes_.resize(static_cast<size_t>(n) * blockAlign_);
      // On a short read, dividing by blockAlign drops a trailing partial frame. Only whole frames
      // are converted and counted.
      size_t got = file_->Read(bytes_.data(), bytes_.size()) / blockAlign_;
      Convert(static_cast<int>(got), stereo + 2 * done);
      done += static_cast<int>(got);
      position_ += static_cast<int64_t>(got);
      if (got < static_cast<size_t>(n)) break;  // the file ended early
    }
    return done;
  }

  bool Seek(int64_t frame) override {
    // Frames past the end clamp to length_, after which Read returns 0. Negative frames clamp to
    // 0.
    frame = std::clamp<int64_t>(frame, 0, length_);
    if (!file_->Seek(dataOffset_ + frame * blockAlign_, 0)) return false;
    position_ = frame;
    return true;
  }

 private:
  static constexpr int64_t kChunkFrames = 4096;

  // 8-bit samples are unsigned around 128, so 0 gives -1.0 and 255 gives 0.9921875. 16-bit samples
  // are signed little-endian divided by 32768, so -32768 gives exactly -1.0.
  float Sample(const uint8_t* p) const {
    if (bits_ == 8) return (static_cast<int>(p[0]) - 128) / 128.0f;
    return static_cast<int16_t>(LoadLe16(p)) / 32768.0f;
  }

  // Works on the bytes_ filled by the last Read. Mono copies each sample to both sides, and a
  // stereo right sample sits bytesPerSample after the left.
  void Convert(int frames, float* out) const {
    const int bytesPerSample = bits_ / 8;
    for (int i = 0; i < frames; ++i) {
      const uint8_t* p = bytes_.data() + static_cast<size_t>(i) * blockAlign_;
      float left = Sample(p);
      float right = channels_ == 2 ? Sample(p + bytesPerSample) : left;
      out[2 * i] = left;
      out[2 * i + 1] = right;
    }
  }

  std::unique_ptr<HookedFile> file_;
  int blockAlign_;
  int bits_;
  int64_t dataOffset_;
  int64_t position_ = 0;
  std::vector<uint8_t> bytes_;
};

// Reads from the current file position, so the caller must have just consumed the chunk header. At
// most 40 bytes are read. Offsets 0, 2, 4, 12 and 14 hold format, channels, rate, block alignment
// and bits; the byte rate at 8 is not used.
bool ReadFormat(HookedFile& file, uint32_t size, WavFormat& fmt, std::string& error) {
  uint8_t b[40] = {};
  if (size < 16) return error = "fmt chunk too short", false;
  size_t want = std::min<size_t>(size, sizeof b);
  if (file.Read(b, want) != want) return error = "fmt chunk cut short", false;
  fmt.format = LoadLe16(b);
  fmt.channels = LoadLe16(b + 2);
  fmt.rate = LoadLe32(b + 4);
  fmt.blockAlign = LoadLe16(b + 12);
  fmt.bits = LoadLe16(b + 14);
  // The extensible header names the real format in the first two bytes of its sub-format GUID.
  if (fmt.format == kFormatExtensible && want >= 26) fmt.format = LoadLe16(b + 24);
  // The test for want >= 26 above ensures the sub-format bytes at 24 and 25 were actually read
  // before they replace the format.
  if (fmt.format != kFormatPcm) return error = "not PCM (format " + std::to_string(fmt.format) + ")", false;
  if (fmt.bits != 8 && fmt.bits != 16) return error = "unsupported sample size " + std::to_string(fmt.bits), false;
  if (fmt.channels != 1 && fmt.channels != 2) return error = "unsupported channel count " + std::to_string(fmt.channels), false;
  if (fmt.rate < kMinSoundRate || fmt.rate > kMaxSoundRate) return error = "bad sample rate", false;
  // For example, stereo 16-bit must say 4. This check also keeps blockAlign non-zero for the
  // divisions by it in Read and OpenWavDecoder.
  if (fmt.blockAlign != fmt.channels * fmt.bits / 8) return error = "bad block alignment", false;
  return true;
}

}  // namespace

std::unique_ptr<SoundDecoder> OpenWavDecoder(std::unique_ptr<HookedFile> file, std::string& error) {
  const int64_t fileSize = file->Size();
  uint8_t head[12];
  // The 12-byte header is "RIFF", a size that is not used, then "WAVE".
  if (fileSize < 12 || !file->Seek(0, 0) || file->Read(head, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return nullptr;
  }
  WavFormat fmt;
  bool haveFormat = false;
  int64_t dataOffset = -1, dataBytes = 0;
  int64_t at = 12;
  // Each chunk starts with an 8-byte header of id and little-endian size. The walk stops at
  // kMaxChunks, at the end of the file, or when a header cannot be read.
  for (int chunk = 0; chunk < kMaxChunks && at + 8 <= fileSize; ++chunk) {
    uint8_t h[8];
    if (!file->Seek(at, 0) || file->Read(h, 8) != 8) break;
    const uint32_t size = LoadLe32(h + 4);
    const int64_t body = at + 8;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      // A bad fmt chunk ends the open at once with ReadFormat's message. A second fmt chunk before
      // the data is read again and replaces the first.
      if (!ReadFormat(*file, size, fmt, error)) return nullptr;
      haveFormat = true;
    } else if (std::memcmp(h, "data", 4) == 0 && dataOffset < 0) {
      dataOffset = body;
      // Writers that stream often leave the size wrong; only what the file holds is played.
      dataBytes = std::min<int64_t>(size, fileSize - body);
    }
    // The walk stops as soon as both chunks are found, so an fmt chunk after the data is still
    // reached, but nothing after both is read.
    if (haveFormat && dataOffset >= 0) break;
    // Chunk bodies are padded to an even length. For example, a size of 7 puts the next header at
    // body + 8.
    at = body + size + (size & 1);
  }
  if (!haveFormat || dataOffset < 0) {
    // A message already present in error is kept instead of being replaced.
    if (error.empty()) error = haveFormat ? "no data chunk" : "no fmt chunk";
    return nullptr;
  }
  // A trailing partial frame is ignored. For example, 1001 bytes at block alignment 4 give 250
  // frames.
  const int64_t frames = dataBytes / fmt.blockAlign;
  auto decoder = std::make_unique<WavDecoder>(std::move(file), fmt, dataOffset, frames);
  // Seek(0) puts the file at the first sample, since chunk walking left it elsewhere.
  if (!decoder->Seek(0)) {
    error = "cannot seek to the samples";
    return nullptr;
  }
  return decoder;
}

// The first 4 bytes pick the decoder, and the file is rewound to 0 so each decoder starts at the
// beginning. A null file or a failed read or rewind is reported as too short.
std::unique_ptr<SoundDecoder> OpenSoundDecoder(std::unique_ptr<HookedFile> file, std::string& error) {
  uint8_t magic[4] = {};
  if (!file || file->Read(magic, 4) != 4 || !file->Seek(0, 0)) {
    error = "file too short";
    return nullptr;
  }
  if (std::memcmp(magic, "RIFF", 4) == 0) return OpenWavDecoder(std::move(file), error);
  if (std::memcmp(magic, "OggS", 4) == 0) return OpenOggDecoder(std::move(file), error);
  error = "neither WAV nor OGG";
  return nullptr;
}

}  // namespace kit::detail
