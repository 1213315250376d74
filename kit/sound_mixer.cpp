// The mixer: plays of sound handles, the streams' rings and their feeder pass, and the mix of one block.
#include "kit/internal/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "kit/dx_log.h"

namespace kit::detail {
namespace {

// The feeder decodes in blocks of about this many output frames.
constexpr size_t kFeedFrames = 2048;
// A volume change glides over this many frames instead of stepping, so fades make no clicks.
constexpr int kGlideFrames = 128;

struct Mixer {
  std::mutex feedMutex;  // taken before mixMutex
  std::mutex mixMutex;
  std::vector<SoundObject*> active;   // sounds with plays to mix (mix lock)
  std::vector<SoundObject*> streams;  // started streams the feeder keeps filled (feed lock)
  uint64_t serial = 0;                // orders plays so the oldest is restarted first (mix lock)
  int64_t underruns = 0;              // mix lock
};

// Never destroyed: handles may outlive every other static at exit, and each one leaves the mixer when it goes.
Mixer& TheMixer() {
  static Mixer* mixer = new Mixer;
  return *mixer;
}

bool AnyPlayingLocked(const SoundObject& s) {
  for (const SoundObject::Voice& v : s.voices)
    if (v.playing) return true;
  return false;
}

// Called before a play starts: a sound that was silent starts at its own gain rather than gliding to it.
void ActivateLocked(Mixer& m, SoundObject& s) {
  if (!AnyPlayingLocked(s)) s.heardGain = s.gain;
  if (s.active) return;
  s.active = true;
  m.active.push_back(&s);
}

void RemoveFrom(std::vector<SoundObject*>& list, SoundObject* s) {
  list.erase(std::remove(list.begin(), list.end(), s), list.end());
}

int64_t ToMixFrames(const SoundObject& s, int64_t sourceFrame) {
  if (s.sourceRate == kMixRate || sourceFrame == std::numeric_limits<int64_t>::max()) return sourceFrame;
  return static_cast<int64_t>(std::llround(static_cast<double>(sourceFrame) * kMixRate / s.sourceRate));
}

struct Glide {
  float from, to;
  int frames;
  float At(int i) const { return i < frames ? from + (to - from) * static_cast<float>(i + 1) / frames : to; }
};

// Adds `n` frames of `src` to `out`; `first` is the index of out[0] within the block, for the glide.
void AddFrames(float* out, const float* src, int n, const Glide& g, int first) {
  if (g.from == g.to || first >= g.frames) {
    for (int i = 0; i < 2 * n; ++i) out[i] += src[i] * g.to;
    return;
  }
  for (int i = 0; i < n; ++i) {
    float gain = g.At(first + i);
    out[2 * i] += src[2 * i] * gain;
    out[2 * i + 1] += src[2 * i + 1] * gain;
  }
}

void MixMemoryVoice(SoundObject& s, SoundObject::Voice& v, bool loop, float* out, int frames, const Glide& g) {
  const int64_t total = static_cast<int64_t>(s.pcm.size() / 2);
  const int64_t loopStart = std::min(ToMixFrames(s, s.loopStart), total);
  const int64_t loopEnd = std::min(ToMixFrames(s, s.loopEnd), total);
  const bool looping = loop && loopEnd > loopStart;
  int i = 0;
  while (i < frames) {
    const int64_t end = looping ? loopEnd : total;
    if (v.pos >= end) {
      if (!looping) {
        v.playing = false;
        return;
      }
      v.pos = loopStart;
    }
    int n = static_cast<int>(std::min<int64_t>(frames - i, end - v.pos));
    AddFrames(out + 2 * i, s.pcm.data() + 2 * v.pos, n, g, i);
    i += n;
    v.pos += n;
  }
}

void MixStreamVoice(Mixer& m, SoundObject& s, SoundObject::Voice& v, float* out, int frames, const Glide& g) {
  const size_t capacity = s.ring.size() / 2;
  int i = 0;
  while (i < frames) {
    if (s.ringCount == 0) {
      if (s.streamEnded) v.playing = false;
      else ++m.underruns;
      return;
    }
    int n = static_cast<int>(std::min<size_t>({static_cast<size_t>(frames - i), s.ringCount, capacity - s.ringRead}));
    AddFrames(out + 2 * i, s.ring.data() + 2 * s.ringRead, n, g, i);
    s.ringRead = (s.ringRead + n) % capacity;
    s.ringCount -= n;
    i += n;
  }
}

// The mix lock is held.
void MixLocked(Mixer& m, float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  for (size_t k = 0; k < m.active.size();) {
    SoundObject& s = *m.active[k];
    const Glide g{s.heardGain, s.gain, std::min(frames, kGlideFrames)};
    bool any = false;
    for (int i = 0; i < s.bufferCount; ++i) {
      SoundObject::Voice& v = s.voices[i];
      if (!v.playing) continue;
      if (s.streamed) MixStreamVoice(m, s, v, out, frames, g);
      else MixMemoryVoice(s, v, s.loop, out, frames, g);
      any = any || v.playing;
    }
    s.heardGain = s.gain;
    if (any) {
      ++k;
      continue;
    }
    s.active = false;
    m.active[k] = m.active.back();
    m.active.pop_back();
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Source frames for the next feed block, honouring the loop part. The feed lock is held.
int ReadSource(SoundObject& s, float* dst, int want) {
  SoundObject::Feed& f = s.feed;
  int got = 0, seeksWithoutData = 0;
  while (got < want) {
    const bool looping = f.loop && s.loopEnd > s.loopStart;
    int64_t limit = want - got;
    if (looping) limit = std::min(limit, s.loopEnd - f.sourcePos);
    int n = limit > 0 ? s.decoder->Read(dst + 2 * got, static_cast<int>(limit)) : 0;
    if (n > 0) {
      got += n;
      f.sourcePos += n;
      seeksWithoutData = 0;
      continue;
    }
    // At the loop end, or at the file's end before a loop end it declared: back to the loop start. Two
    // seeks in a row that give nothing mean the file cannot be read there.
    if (!looping || ++seeksWithoutData > 2 || !s.decoder->Seek(s.loopStart)) break;
    f.sourcePos = s.loopStart;
  }
  return got;
}

void PushRingLocked(SoundObject& s, const float* frames, size_t n) {
  const size_t capacity = s.ring.size() / 2;
  for (size_t done = 0; done < n;) {
    size_t write = (s.ringRead + s.ringCount) % capacity;
    size_t run = std::min(n - done, capacity - write);
    std::copy(frames + 2 * done, frames + 2 * (done + run), s.ring.begin() + 2 * write);
    s.ringCount += run;
    done += run;
  }
}

// Decodes into the ring until it is nearly full or the stream has ended. The feed lock is held.
void FillStream(Mixer& m, SoundObject& s) {
  SoundObject::Feed& f = s.feed;
  const size_t capacity = s.ring.size() / 2;
  for (;;) {
    size_t space;
    {
      std::lock_guard<std::mutex> lock(m.mixMutex);
      if (s.streamEnded) return;
      space = capacity - s.ringCount;
    }
    if (space < kFeedFrames) return;
    int want = f.converter.Passthrough()
                   ? static_cast<int>(kFeedFrames)
                   : std::max(1, static_cast<int>((kFeedFrames - 2) * static_cast<size_t>(s.sourceRate) / kMixRate));
    f.decoded.resize(2 * static_cast<size_t>(want));
    int got = ReadSource(s, f.decoded.data(), want);
    const float* frames = f.decoded.data();
    size_t n = static_cast<size_t>(got);
    if (!f.converter.Passthrough() && got > 0) {
      f.converted.clear();
      f.converter.Process(f.decoded.data(), got, f.converted);
      frames = f.converted.data();
      n = f.converted.size() / 2;
    }
    std::lock_guard<std::mutex> lock(m.mixMutex);
    PushRingLocked(s, frames, std::min(n, capacity - s.ringCount));
    if (got == 0) {
      s.streamEnded = true;
      return;
    }
  }
}

int PlayStream(Mixer& m, SoundObject& s, bool loop, bool fromTop) {
  std::lock_guard<std::mutex> feed(m.feedMutex);
  bool restart = fromTop || !s.feed.primed;
  if (!restart) {
    std::lock_guard<std::mutex> lock(m.mixMutex);
    restart = s.streamEnded && s.ringCount == 0;
  }
  s.feed.loop = loop;
  if (restart) {
    {
      std::lock_guard<std::mutex> lock(m.mixMutex);
      s.voices[0].playing = false;
      s.ringRead = s.ringCount = 0;
      s.streamEnded = false;
    }
    if (!s.decoder->Seek(0)) kit::LogAddUtf8("sound: a streamed sound cannot go back to its start");
    s.feed.sourcePos = 0;
    s.feed.converter.Reset(s.sourceRate);
    if (!s.feed.primed) {
      s.feed.primed = true;
      m.streams.push_back(&s);
    }
    FillStream(m, s);
  }
  std::lock_guard<std::mutex> lock(m.mixMutex);
  ActivateLocked(m, s);
  s.lastVoice = 0;
  s.voices[0].playing = true;
  return 0;
}

}  // namespace

void RateConverter::Reset(int sourceRate) {
  step_ = sourceRate > 0 ? static_cast<double>(sourceRate) / kMixRate : 1.0;
  pos_ = 0.0;
  prev_[0] = prev_[1] = 0.0f;
}

int RateConverter::MaxOutput(int frames) const { return static_cast<int>((frames + 1) / step_) + 2; }

void RateConverter::Process(const float* in, int frames, std::vector<float>& out) {
  if (frames <= 0) return;
  // Frame -1 is the last frame of the previous block, so interpolation runs across block edges.
  auto at = [&](int i, int c) { return i < 0 ? prev_[c] : in[2 * i + c]; };
  while (pos_ < frames - 1) {
    int i = static_cast<int>(std::floor(pos_));
    float t = static_cast<float>(pos_ - i);
    out.push_back(at(i, 0) + (at(i + 1, 0) - at(i, 0)) * t);
    out.push_back(at(i, 1) + (at(i + 1, 1) - at(i, 1)) * t);
    pos_ += step_;
  }
  pos_ -= frames;
  prev_[0] = in[2 * (frames - 1)];
  prev_[1] = in[2 * (frames - 1) + 1];
}

SoundObject::~SoundObject() {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> feed(m.feedMutex);
  std::lock_guard<std::mutex> lock(m.mixMutex);
  RemoveFrom(m.streams, this);
  RemoveFrom(m.active, this);
}

int PlaySound(SoundObject& s, bool loop, bool fromTop) {
  Mixer& m = TheMixer();
  if (s.streamed) {
    const int result = PlayStream(m, s, loop, fromTop);
    WakeFeeder();
    return result;
  }
  std::lock_guard<std::mutex> lock(m.mixMutex);
  ActivateLocked(m, s);
  s.loop = loop;
  const int64_t total = static_cast<int64_t>(s.pcm.size() / 2);
  if (!fromTop && s.lastVoice >= 0) {
    SoundObject::Voice& v = s.voices[s.lastVoice];
    if (!v.playing && !loop && v.pos >= total) v.pos = 0;  // it had ended: play it again
    v.playing = true;
  } else {
    int pick = 0;
    for (int i = 0; i < s.bufferCount; ++i) {
      if (!s.voices[i].playing) {
        pick = i;
        break;
      }
      if (s.voices[i].serial < s.voices[pick].serial) pick = i;
    }
    SoundObject::Voice& v = s.voices[pick];
    v.pos = 0;
    v.playing = true;
    v.serial = ++m.serial;
    s.lastVoice = pick;
  }
  return 0;
}

void StopSound(SoundObject& s) {
  std::lock_guard<std::mutex> lock(TheMixer().mixMutex);
  for (SoundObject::Voice& v : s.voices) v.playing = false;
}

bool SoundPlaying(SoundObject& s) {
  std::lock_guard<std::mutex> lock(TheMixer().mixMutex);
  return AnyPlayingLocked(s);
}

void SetSoundGain(SoundObject& s, float gain) {
  std::lock_guard<std::mutex> lock(TheMixer().mixMutex);
  s.gain = gain;
}

float SoundGain(SoundObject& s) {
  std::lock_guard<std::mutex> lock(TheMixer().mixMutex);
  return s.gain;
}

bool SetSoundLoopStart(SoundObject& s, int64_t frame) {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> feed(m.feedMutex);
  std::lock_guard<std::mutex> lock(m.mixMutex);
  if (frame < 0 || frame >= s.loopEnd) return false;
  s.loopStart = frame;
  return true;
}

void MixAudio(float* out, int frames) {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> lock(m.mixMutex);
  MixLocked(m, out, frames);
}

int64_t FeedStreams() {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> feed(m.feedMutex);
  int64_t soonestUs = -1;
  for (SoundObject* s : m.streams) {
    FillStream(m, *s);
    std::lock_guard<std::mutex> lock(m.mixMutex);
    if (!s->voices[0].playing || s->streamEnded) continue;
    // The ring is filled to within a block of full; it has room for the next once the mix takes the rest.
    const size_t capacity = s->ring.size() / 2;
    const size_t framesUntilRoom = s->ringCount + kFeedFrames > capacity ? s->ringCount + kFeedFrames - capacity : 0;
    const int64_t us = static_cast<int64_t>(framesUntilRoom) * 1000000 / kMixRate;
    if (soonestUs < 0 || us < soonestUs) soonestUs = us;
  }
  return soonestUs;
}

int64_t StreamUnderruns() {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> lock(m.mixMutex);
  return m.underruns;
}

}  // namespace kit::detail
