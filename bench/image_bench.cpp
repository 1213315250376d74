// Image loading speed: PNG decode throughput, and the frames a stage-sized set of images takes from being
// queued to being ready when the main thread pumps completions once per 60 Hz frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/image_set.h"
#include "kit/dx_graphics.h"
#include "kit/testing/handles.h"
#include "kit/testing/images.h"
#include "kit/png_write.h"
#include "tests/support/memory_files.h"

namespace {

// A sheet-like picture: flat areas with edges, as the game's sprite sheets are, compressed by the kit's
// PNG writer as the content tools compress the demo images.
std::vector<uint8_t> SheetPng(int side) {
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const bool edge = x % 80 == 0 || y % 80 == 0;
      rgba.insert(rgba.end(), {uint8_t(edge ? 0 : (x / 80) * 20), uint8_t(edge ? 0 : (y / 80) * 20),
                               uint8_t(edge ? 0 : 160), uint8_t(edge ? 255 : 200)});
    }
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "quillmoor_bench_sheet.png";
  kit::WritePngFile(file.string(), side, side, rgba.data());
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  return bytes;
}

void BM_PngDecode(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::vector<uint8_t> file = SheetPng(side);
  kit::testing::RgbaImage image;
  for (auto _ : state) {
    bool ok = kit::testing::DecodePng(file.data(), file.size(), image, nullptr);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(side) * side * 4);
  state.counters["Mpixel/s"] = benchmark::Counter(double(side) * side * 1e-6 * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PngDecode)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// Fifteen images as the puzzle stage queues them (sheets of 1024 x 1024 and backdrops of 1920 x 1080).
void BM_StageImagesReady(benchmark::State& state) {
  fixtures::MemoryFiles files;
  const std::vector<uint8_t> sheet = SheetPng(1024);
  const std::vector<uint8_t> backdrop = SheetPng(1080);
  for (int i = 0; i < 15; ++i) files.Add(u"img/stage" + std::u16string(1, char16_t(u'a' + i)) + u".png", i < 3 ? backdrop : sheet);
  g_ImageSetCount = 90;
  InitImageSets();
  ClearGraphicCache();
  int64_t totalFrames = 0;
  for (auto _ : state) {
    Tarvo::Resource::AsyncLoadResourceList list;
    for (int i = 0; i < 15; ++i)
      LoadImageSetAsync(list, u"img/stage" + std::u16string(1, char16_t(u'a' + i)) + u".png", 20 + i, 1, 1, 0);
    int frames = 0;
    for (;;) {
      ++frames;
      kit::testing::RunFinishedLoads();
      if (list.IsAllLoaded()) break;
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    totalFrames += frames;
    list.Finish();
  }
  state.counters["frames"] = double(totalFrames) / double(state.iterations());
  ReleaseAllImageSets();
  kit::testing::StopLoadWorkers();
}
BENCHMARK(BM_StageImagesReady)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
