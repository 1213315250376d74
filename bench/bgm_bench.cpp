// The cost of a music change, which lands on a scene-change frame: PlayBgm of a layered id from silence (two
// streams opened and started) and of a single-track id. Each iteration starts from silence.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/scene_frame.h"
#include "kit/dx_graphics.h"
#include "kit/ogg_encode.h"
#include "kit/testing/headless.h"
#include "records/bgm.h"

namespace {

// Three seconds of stereo tone, as the demo tracks are: opening reads the stream's headers and first pages.
void WriteTrack(const std::filesystem::path& path, double hz) {
  constexpr int kRate = 48000;
  std::vector<float> pcm(size_t(3 * kRate) * 2);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = float(0.3 * std::sin(6.2831853 * hz * double(i / 2) / kRate));
  kit::EncodeOggVorbisFile(path.string(), pcm.data(), int64_t(pcm.size() / 2), 2, kRate, 0.3f, {});
}

class MusicFolder {
 public:
  MusicFolder() {
    dir_ = std::filesystem::temp_directory_path() / ("quillmoor_bgm_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "BGM");
    WriteTrack(dir_ / "BGM/title.ogg", 440);
    WriteTrack(dir_ / "BGM/stageselect.ogg", 550);
    WriteTrack(dir_ / "BGM/stage.ogg", 330);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    kit::testing::EnableHeadless();
    g_SoundEnabled = 1;
    DxSetAsyncLoad(0);
  }
  ~MusicFolder() {
    ResetBgm();
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path dir_, old_;
};

void PlayFromSilence(benchmark::State& state, int id) {
  MusicFolder folder;
  for (auto _ : state) {
    PlayBgm(id);
    state.PauseTiming();
    PlayBgm(0);
    state.ResumeTiming();
  }
}

void BM_PlayBgmLayersFromSilence(benchmark::State& state) { PlayFromSilence(state, 20); }
void BM_PlayBgmSingleTrack(benchmark::State& state) { PlayFromSilence(state, 1); }

BENCHMARK(BM_PlayBgmLayersFromSilence)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayBgmSingleTrack)->Unit(benchmark::kMicrosecond);

}  // namespace
