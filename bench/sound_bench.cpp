// The mixer's cost per device block: 16 looping effects and one streamed OGG (decoded ahead as the feeder
// does), mixed offline. period_share_pct is the time taken as a share of the block's 21.3 ms of audio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/dx_graphics.h"
#include "kit/dx_sound.h"
#include "kit/ogg_encode.h"
#include "kit/testing/audio.h"
#include "kit/testing/headless.h"

namespace {

constexpr int kBlock = 1024;  // the device's block
constexpr int kEffects = 16;

// Writes the bytes to p and returns p widened one byte per UTF-16 unit, which keeps an ASCII path
// unchanged.
std::u16string WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(p.string().c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  std::string s = p.string();
  return std::u16string(s.begin(), s.end());
}

// Builds a 16-bit stereo 48 kHz PCM WAV in memory: a 44-byte header, then 4 bytes per frame, so
// 48000 frames give a 192000-byte data chunk and a RIFF size of 192036.
std::vector<uint8_t> ToneWav(double hz, int frames) {
  std::vector<uint8_t> b;
  // Appends the low n bytes of v, least significant first, as WAV headers are little-endian.
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
  };
  tag("RIFF");
  put(36 + frames * 4, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(2, 2);
  put(48000, 4);
  put(48000 * 4, 4);
  put(4, 2);
  put(16, 2);
  tag("data");
  put(uint32_t(frames * 4), 4);
  for (int i = 0; i < frames; ++i) {
    // Both channels carry the same sample, at an amplitude of 3000 out of 32767.
    int16_t s = int16_t(3000 * std::sin(6.2831853 * hz * i / 48000));
    put(uint16_t(s), 2);
    put(uint16_t(s), 2);
  }
  return b;
}

void BM_Mix16EffectsAndOneStream(benchmark::State& state) {
  kit::testing::EnableHeadless();
  const auto dir = std::filesystem::temp_directory_path() / "quillmoor_sound_bench";
  std::filesystem::create_directories(dir);
  std::vector<int> handles;
  for (int i = 0; i < kEffects; ++i) {
    // Effect i is a one-second tone at 200 + 50·i Hz, so the 16 effects span 200 to 950 Hz.
    int h = DxLoadSoundFile(WriteFile(dir / ("fx" + std::to_string(i) + ".wav"), ToneWav(200 + 50 * i, 48000)).c_str(), 1, -1);
    DxSetSoundVolume(h, 200);
    DxPlaySound(h, kDxPlayLoop, 1);
    handles.push_back(h);
  }
  std::vector<float> music(2 * 48000 * 8);
  // Eight seconds of interleaved stereo; i / 2 is the frame index, so the slower sine is the same
  // in both channels.
  for (size_t i = 0; i < music.size(); ++i) music[i] = 0.2f * std::sin(0.01 * double(i / 2)) * std::sin(0.0003 * double(i));
  // Load mode 3 applies only to the stream's load and is set back to 0 right after it.
  DxSetSoundLoadMode(3);
  int stream = DxLoadSoundFile(
      WriteFile(dir / "music.ogg", kit::EncodeOggVorbis(music.data(), int64_t(music.size() / 2), 2, 48000, 0.4f, {0, 300000})).c_str(),
      3, -1);
  DxSetSoundLoadMode(0);
  DxPlaySound(stream, kDxPlayLoop, 1);
  handles.push_back(stream);

  std::vector<float> out(2 * kBlock);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    kit::testing::PullAudio(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  // At 48000 Hz this is 1e9 · 1024 / 48000 ≈ 21.33 ms per block.
  const double periodNs = 1e9 * kBlock / kit::testing::kAudioRate;
  // The mean time per block as a percentage of the period: 213 µs per block gives about 1%.
  state.counters["period_share_pct"] = 100.0 * ns / double(state.iterations()) / periodNs;
  for (int h : handles) DxDeleteHandle(h, 0);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Mix16EffectsAndOneStream)->Unit(benchmark::kMicrosecond);

}  // namespace
