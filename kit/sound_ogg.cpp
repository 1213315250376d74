// The OGG Vorbis decoder: vorbisfile over callbacks that read a HookedFile, with the loop points of the
// "LOOPSTART=" and "LOOPLENGTH=" comments.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>

#include "kit/dx_log.h"
#include "kit/internal/sound_decoder.h"

namespace kit::detail {
namespace {

// vorbisfile asks for count items of size bytes each. The byte count the file returns is divided
// by size, so a partly read trailing item is not reported. A size of 0 returns 0 before the
// division.
size_t ReadCallback(void* dst, size_t size, size_t count, void* source) {
  if (size == 0) return 0;
  return static_cast<HookedFile*>(source)->Read(dst, size * count) / size;
}
// Maps the stdio whence values onto HookedFile origins: 0 is from the start, 1 from the current
// position, 2 from the end. Any other whence counts as from the start. The 0 or -1 result is the
// success and failure convention vorbisfile expects.
int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  int origin = whence == SEEK_CUR ? 1 : whence == SEEK_END ? 2 : 0;
  return static_cast<HookedFile*>(source)->Seek(offset, origin) ? 0 : -1;
}
// The position is narrowed to long because that is the type the vorbisfile callback table
// requires.
long TellCallback(void* source) { return static_cast<long>(static_cast<HookedFile*>(source)->Tell()); }

// The close callback is null, so ov_clear never closes the file. file_ owns the file and releases
// it when the decoder is destroyed.
const ov_callbacks kCallbacks = {ReadCallback, SeekCallback, nullptr, TellCallback};

// A run of decoding holes longer than this is a damaged stream, not a gap.
constexpr int kMaxHoles = 64;

// "KEY=digits" with the key compared without case; -1 when absent or not a plain non-negative number.
int64_t CommentValue(std::string_view comment, std::string_view key) {
  // The comment must be longer than the key and have '=' right after it. The key is matched
  // against the upper-cased comment, so keys must be passed in upper case. For example,
  // "loopstart=44100" gives 44100, while "LOOPSTART=12x", "LOOPSTART=", "LOOPSTART=-5" and an
  // overflowing number all give -1.
  if (comment.size() <= key.size() || comment[key.size()] != '=') return -1;
  for (size_t i = 0; i < key.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(comment[i])) != key[i]) return -1;
  std::string_view digits = comment.substr(key.size() + 1);
  int64_t value = -1;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 0) return -1;
  return value;
}

class OggDecoder : public SoundDecoder {
 public:
  explicit OggDecoder(std::unique_ptr<HookedFile> file) : file_(std::move(file)) {}
  // ov_clear runs only when ov_open_callbacks succeeded, as open_ records.
  ~OggDecoder() override {
    if (open_) ov_clear(&vf_);
  }

  bool Open(std::string& error) {
    if (ov_open_callbacks(file_.get(), &vf_, nullptr, 0, kCallbacks) != 0) {
      error = "not an OGG Vorbis stream";
      return false;
    }
    // open_ is set before the channel and rate checks, so a decoder whose Open fails after this
    // point still has vf_ cleared by the destructor.
    open_ = true;
    vorbis_info* info = ov_info(&vf_, -1);
    if (!info || info->channels < 1 || info->channels > 2) {
      error = "unsupported channel count";
      return false;
    }
    if (info->rate < kMinSoundRate || info->rate > kMaxSoundRate) {
      error = "bad sample rate";
      return false;
    }
    rate_ = static_cast<int>(info->rate);
    channels_ = info->channels;
    // A stream that cannot seek, or whose total is a negative error, reports length -1, meaning
    // unknown.
    ogg_int64_t total = ov_seekable(&vf_) ? ov_pcm_total(&vf_, -1) : -1;
    length_ = total >= 0 ? total : -1;
    ReadLoopComments();
    return true;
  }

  int Read(float* stereo, int frames) override {
    int done = 0, holes = 0;
    while (done < frames && !failed_) {
      float** pcm = nullptr;
      int link = 0;
      // ov_read_float hands back one array per channel of at most frames - done frames. link is
      // the index of the chained section they came from.
      long got = ov_read_float(&vf_, &pcm, frames - done, &link);
      // A result of 0 is the end of the stream, so Read returns fewer frames than asked.
      if (got == 0) break;
      // Up to kMaxHoles holes per Read call are skipped. The next one falls through with a
      // negative got, which leaves info null and ends playback as an error.
      if (got == OV_HOLE && ++holes <= kMaxHoles) continue;
      vorbis_info* info = got > 0 ? ov_info(&vf_, link) : nullptr;
      // A chained stream whose later part changes the layout is played up to the change.
      if (!info || info->channels != channels_ || info->rate != rate_) {
        if (got < 0) kit::LogAddUtf8("sound: OGG decoding error " + std::to_string(got));
        // failed_ stays set, so every later Read returns 0 until Seek clears it.
        failed_ = true;
        break;
      }
      const float* left = pcm[0];
      // Mono reads channel 0 for both sides, so it plays identically on left and right.
      const float* right = pcm[channels_ == 2 ? 1 : 0];
      for (long i = 0; i < got; ++i) {
        stereo[2 * (done + i)] = left[i];
        stereo[2 * (done + i) + 1] = right[i];
      }
      done += static_cast<int>(got);
    }
    return done;
  }

  // Clearing failed_ lets a stream stopped by an error or a layout change play again from the new
  // position. Streams that cannot seek refuse without touching it.
  bool Seek(int64_t frame) override {
    if (!ov_seekable(&vf_)) return false;
    failed_ = false;
    return ov_pcm_seek(&vf_, frame) == 0;
  }

 private:
  // Each comment is checked for both keys, and a later comment with the same key overwrites an
  // earlier value. Null or negative-length entries are skipped.
  void ReadLoopComments() {
    vorbis_comment* vc = ov_comment(&vf_, -1);
    if (!vc) return;
    for (int i = 0; i < vc->comments; ++i) {
      if (!vc->user_comments[i] || vc->comment_lengths[i] < 0) continue;
      std::string_view c(vc->user_comments[i], static_cast<size_t>(vc->comment_lengths[i]));
      if (int64_t v = CommentValue(c, "LOOPSTART"); v >= 0) loop_.start = v;
      if (int64_t v = CommentValue(c, "LOOPLENGTH"); v >= 0) loop_.length = v;
    }
  }

  std::unique_ptr<HookedFile> file_;
  OggVorbis_File vf_{};
  bool open_ = false;
  bool failed_ = false;
};

}  // namespace

// When Open fails, the decoder is destroyed on return, and the file it took ownership of goes with
// it.
std::unique_ptr<SoundDecoder> OpenOggDecoder(std::unique_ptr<HookedFile> file, std::string& error) {
  auto decoder = std::make_unique<OggDecoder>(std::move(file));
  if (!decoder->Open(error)) return nullptr;
  return decoder;
}

}  // namespace kit::detail
