// The audio device: an SDL callback that pulls the mix, and the feeder thread that keeps music decoded
// ahead of it. Headless, neither exists and tests pull the mix offline (kit/testing/audio.h).
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kit/dx_log.h"
#include "kit/internal/sound_mixer.h"
#include "kit/internal/subsystems.h"
#include "kit/testing/audio.h"

namespace kit::detail {
namespace {

// ~21 ms per device block at 48 kHz; the streams' rings hold half a second.
constexpr int kDeviceBlockFrames = 1024;
// Bounds of the feeder's sleep while a stream plays: not busier than this, and never so long that a
// stream's ring (half a second) could run dry.
constexpr int64_t kMinFeedWaitUs = 1000;
constexpr int64_t kMaxFeedWaitUs = 50000;

struct Device {
  SDL_AudioDeviceID id = 0;
  std::thread feeder;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  bool woken = false;  // a stream started since the feeder's last pass began
};

Device& TheDevice() {
  static Device* device = new Device;
  return *device;
}

void AudioCallback(void*, Uint8* stream, int bytes) {
  MixAudio(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

// Sleeps until a playing stream has room for a block, or, with none playing, until one starts.
void FeederLoop(Device& d) {
  std::unique_lock<std::mutex> lock(d.mutex);
  while (!d.stopping) {
    d.woken = false;
    lock.unlock();
    const int64_t waitUs = FeedStreams();
    lock.lock();
    auto ready = [&] { return d.stopping || d.woken; };
    if (waitUs < 0)
      d.wake.wait(lock, ready);
    else
      d.wake.wait_for(lock, std::chrono::microseconds(std::clamp(waitUs, kMinFeedWaitUs, kMaxFeedWaitUs)), ready);
  }
}

}  // namespace

bool AudioDeviceOpen() { return TheDevice().id != 0; }

void WakeFeeder() {
  Device& d = TheDevice();
  {
    std::lock_guard<std::mutex> lock(d.mutex);
    d.woken = true;
  }
  d.wake.notify_all();
}

void StartAudio() {
  Device& d = TheDevice();
  if (IsHeadless() || d.id != 0) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    kit::LogAddUtf8(std::string("sound: no audio subsystem, playing silently: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kDeviceBlockFrames;
  want.callback = AudioCallback;
  // No changes allowed: SDL converts our 48 kHz stereo float to whatever the device takes.
  d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d.id == 0) {
    kit::LogAddUtf8(std::string("sound: no audio device, playing silently: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  d.stopping = false;
  d.feeder = std::thread(FeederLoop, std::ref(d));
  SDL_PauseAudioDevice(d.id, 0);
}

void StopAudio() {
  Device& d = TheDevice();
  if (d.id == 0) return;
  SDL_CloseAudioDevice(d.id);  // returns once the callback can no longer run
  d.id = 0;
  {
    std::lock_guard<std::mutex> lock(d.mutex);
    d.stopping = true;
  }
  d.wake.notify_all();
  d.feeder.join();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace kit::detail

namespace kit::testing {

void PullAudio(float* out, int frames) {
  constexpr int kBlock = 1024;
  for (int done = 0; done < frames;) {
    int n = std::min(kBlock, frames - done);
    if (detail::AudioDeviceOpen()) {
      std::fill(out + 2 * done, out + 2 * (done + n), 0.0f);  // the device is the mix's only consumer
    } else {
      detail::FeedStreams();
      detail::MixAudio(out + 2 * done, n);
    }
    done += n;
  }
}

std::vector<float> PullAudio(int frames) {
  std::vector<float> out(2 * static_cast<size_t>(std::max(frames, 0)));
  PullAudio(out.data(), frames);
  return out;
}

int64_t StreamUnderruns() { return detail::StreamUnderruns(); }

}  // namespace kit::testing
