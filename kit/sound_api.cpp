// The Dx* sound calls: loading through the file hooks (whole or streamed, inline or on the loading
// threads), play, stop, volume, length and loop points.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "kit/dx_log.h"
#include "kit/dx_sound.h"
#include "kit/internal/async_jobs.h"
#include "kit/internal/paths.h"
#include "kit/internal/sound_mixer.h"
#include "kit/testing/audio.h"
#include "kit/testing/sound_log.h"

namespace kit::detail {
namespace {

constexpr int kLoadModeStream = 3;
// A sound decoded whole longer than this is refused: ten minutes of 48 kHz stereo is already 230 MB.
constexpr int64_t kMaxMemorySeconds = 600;
constexpr int kDecodeBlock = 8192;
// Streamed music is decoded ahead into a ring of this many frames: half a second, so a feeder that wakes when
// a block's room has opened (or a little late) never lets a device block of ~20 ms run dry.
constexpr size_t kStreamRingFrames = 24000;

std::atomic<int> loadMode{0};

void LogLoadError(const std::u16string& path, const std::string& reason) {
  kit::LogAddUtf8("sound: cannot load \"" + Utf16ToUtf8(path) + "\": " + reason);
}

bool DecodeWhole(SoundObject& s, SoundDecoder& decoder, const std::u16string& path) {
  const int64_t maxFrames = kMaxMemorySeconds * decoder.Rate();
  if (decoder.LengthFrames() > maxFrames) return LogLoadError(path, "too long to decode whole"), false;
  std::vector<float> source;
  // The declared length only sizes the first reservation, and only up to a minute: a damaged header may
  // claim far more than the file holds.
  const int64_t firstGuess = std::min<int64_t>(decoder.LengthFrames(), int64_t(60) * decoder.Rate());
  if (firstGuess > 0) source.reserve(2 * static_cast<size_t>(firstGuess));
  // Decoded a block aside and appended, so a reservation of the true length is never outgrown.
  std::vector<float> block(2 * kDecodeBlock);
  for (;;) {
    const int got = decoder.Read(block.data(), kDecodeBlock);
    if (got == 0) break;
    source.insert(source.end(), block.begin(), block.begin() + 2 * got);
    if (static_cast<int64_t>(source.size() / 2) > maxFrames) return LogLoadError(path, "too long to decode whole"), false;
  }
  s.sourceFrames = static_cast<int64_t>(source.size() / 2);
  if (decoder.Rate() == kMixRate) {
    s.pcm = std::move(source);
    // Held for as long as the sound is loaded: no room left over from growing past a short guess.
    s.pcm.shrink_to_fit();
  } else {
    RateConverter converter;
    converter.Reset(decoder.Rate());
    s.pcm.reserve(2 * static_cast<size_t>(converter.MaxOutput(static_cast<int>(s.sourceFrames))));
    converter.Process(source.data(), static_cast<int>(s.sourceFrames), s.pcm);
  }
  return true;
}

// The loop part: the whole sound unless the file declares a valid one.
void SetDeclaredLoop(SoundObject& s, const DeclaredLoop& declared, const std::u16string& path) {
  const int64_t end = s.sourceFrames > 0 ? s.sourceFrames : std::numeric_limits<int64_t>::max();
  s.loopStart = 0;
  s.loopEnd = end;
  if (declared.start < 0 && declared.length < 0) return;
  const int64_t start = std::max<int64_t>(declared.start, 0);
  const int64_t loopEnd = declared.length > 0 && declared.length <= end - start ? start + declared.length : end;
  if (start >= loopEnd) {
    LogLoadError(path, "loop points outside the sound, looping the whole sound");
    return;
  }
  s.loopStart = start;
  s.loopEnd = loopEnd;
}

bool LoadSound(SoundObject& s, const std::u16string& path) {
  std::unique_ptr<HookedFile> file = HookedFile::Open(path);
  if (!file) return LogLoadError(path, "file not found"), false;
  std::string error;
  std::unique_ptr<SoundDecoder> decoder = OpenSoundDecoder(std::move(file), error);
  if (!decoder) return LogLoadError(path, error), false;
  s.sourceRate = decoder->Rate();
  if (s.streamed) {
    s.sourceFrames = std::max<int64_t>(decoder->LengthFrames(), 0);
    s.ring.assign(2 * kStreamRingFrames, 0.0f);
  } else if (!DecodeWhole(s, *decoder, path)) {
    return false;
  }
  SetDeclaredLoop(s, decoder->Loop(), path);
  if (s.streamed) s.decoder = std::move(decoder);
  s.heldBytes = CountedBytes(TheMemoryCounters().soundBytes, (s.pcm.capacity() + s.ring.capacity()) * sizeof(float));
  return true;
}

std::shared_ptr<SoundObject> ReadySound(int handle) {
  auto sound = FindHandleAs<SoundObject>(handle, HandleKind::Sound);
  return sound && sound->LoadState() == 0 ? sound : nullptr;
}

}  // namespace
}  // namespace kit::detail

namespace {
// The test log of plays (main thread only, like DxPlaySound).
bool soundLogging = false;
std::vector<std::string> soundLog;
}  // namespace

using kit::detail::ReadySound;
using kit::detail::SoundObject;

int DxSetSoundLoadMode(int mode) {
  if (mode < 0 || mode > kit::detail::kLoadModeStream) return -1;
  kit::detail::loadMode.store(mode);
  return 0;
}

int DxLoadSoundFile(const char16_t* path, int bufferCount, int sharedHandle) {
  if (!path || !*path || sharedHandle != -1) {
    kit::LogAddUtf8("sound: DxLoadSoundFile needs a path and no shared handle");
    return -1;
  }
  auto sound = std::make_shared<SoundObject>();
  sound->streamed = kit::detail::loadMode.load() == kit::detail::kLoadModeStream;
  // A stream has one decoder and so one play at a time.
  sound->bufferCount = sound->streamed ? 1 : std::clamp(bufferCount, 1, kit::detail::kMaxSoundBuffers);
  sound->path = kit::detail::Utf16ToUtf8(path);
  SoundObject* raw = sound.get();
  std::u16string name(path);
  const bool async = kit::detail::AsyncLoadEnabled();
  int handle = kit::detail::SubmitLoad(sound, [raw, name] { return kit::detail::LoadSound(*raw, name); }, nullptr);
  if (!async && sound->LoadState() != 0) {
    kit::detail::RemoveHandle(handle);
    return -1;
  }
  return handle;
}

int DxPlaySound(int handle, int playType, int fromTop) {
  auto sound = ReadySound(handle);
  if (!sound || (playType != kDxPlayOnce && playType != kDxPlayLoop)) return -1;
  const int result = kit::detail::PlaySound(*sound, playType == kDxPlayLoop, fromTop != 0);
  if (result == 0 && fromTop != 0 && soundLogging) soundLog.push_back(sound->path);
  return result;
}

int DxStopSound(int handle) {
  auto sound = ReadySound(handle);
  if (!sound) return -1;
  kit::detail::StopSound(*sound);
  return 0;
}

int DxSetSoundVolume(int handle, int volume) {
  // A volume set while the sound still loads is kept for its first play.
  auto sound = kit::detail::FindHandleAs<SoundObject>(handle, kit::detail::HandleKind::Sound);
  if (!sound) return -1;
  float gain = std::sqrt(static_cast<float>(std::clamp(volume, 0, 255)) / 255.0f);
  kit::detail::SetSoundGain(*sound, gain);
  return 0;
}

int64_t DxGetSoundLengthMs(int handle) {
  auto sound = ReadySound(handle);
  if (!sound || sound->sourceRate <= 0) return -1;
  return sound->sourceFrames * 1000 / sound->sourceRate;
}

int DxSetSoundLoopStartSamples(int handle, int64_t samples) {
  auto sound = ReadySound(handle);
  if (!sound) return -1;
  return kit::detail::SetSoundLoopStart(*sound, samples) ? 0 : -1;
}

int DxSetSoundLoopStartMs(int handle, int64_t milliseconds) {
  auto sound = ReadySound(handle);
  if (!sound || milliseconds < 0 || milliseconds > std::numeric_limits<int64_t>::max() / kit::detail::kMaxSoundRate)
    return -1;
  return kit::detail::SetSoundLoopStart(*sound, milliseconds * sound->sourceRate / 1000) ? 0 : -1;
}

namespace kit::testing {

void StartSoundLog() {
  soundLog.clear();
  soundLogging = true;
}

void StopSoundLog() { soundLogging = false; }

const std::vector<std::string>& SoundLog() { return soundLog; }

void ClearSoundLog() { soundLog.clear(); }

int SoundLogCount(const std::string& path) {
  return static_cast<int>(std::count(soundLog.begin(), soundLog.end(), path));
}

int SoundPlaying(int handle) {
  auto sound = ReadySound(handle);
  if (!sound) return -1;
  return detail::SoundPlaying(*sound) ? 1 : 0;
}

int SoundVolume(int handle) {
  auto sound = kit::detail::FindHandleAs<SoundObject>(handle, kit::detail::HandleKind::Sound);
  if (!sound) return -1;
  const float gain = kit::detail::SoundGain(*sound);
  return static_cast<int>(std::lround(gain * gain * 255.0f));
}

}  // namespace kit::testing
