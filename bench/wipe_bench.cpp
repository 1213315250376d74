// The screen wipe's heaviest pattern, the tile zoom (2,040 rotating tiles at full cover): queue and sort,
// and queue, sort and execute with the kit headless at 1920x1080; heap allocations per frame after warm-up.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/headless_screen.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/wipe.h"
#include "kit/dx_graphics.h"
#include "kit/testing/images.h"

namespace {

void StartKit() {
  static bool started = false;
  if (started) return;
  started = true;
  StartHeadlessScreen();
  g_ImageSets.resize(100);
  // Large enough for the white square (401, 301, 19, 19).
  kit::testing::RgbaImage image;
  image.width = 420;
  image.height = 320;
  image.rgba.assign(size_t(420) * 320 * 4, 255);
  g_ImageSets[kWipeSet].Handles = {kit::testing::MakeImage(image)};
  g_ImageSets[kWipeSet].BlendKind = 1;
  g_DrawQueue.reserve(4096);
}

// One frame of pattern 12 at frame f: the tiles grow and turn until f 38, cover whole from 39.
void TileZoomFrame(int f) {
  g_DrawQueue.clear();
  cWipeManagerObj.Pattern = 12;
  cWipeManagerObj.Frame = f;
  DrawTransition();
  SortDrawQueue();
}

void BM_TileZoomQueueAndSort(benchmark::State& state) {
  StartKit();
  const int f = int(state.range(0));
  TileZoomFrame(f);
  const long before = HeapAllocations();
  for (auto _ : state) {
    TileZoomFrame(f);
    benchmark::DoNotOptimize(g_DrawQueue.data());
  }
  state.counters["allocs/frame"] = double(HeapAllocations() - before) / double(state.iterations());
  state.counters["tiles"] = double(g_DrawQueue.size());
}
BENCHMARK(BM_TileZoomQueueAndSort)->Arg(20)->Arg(39)->Unit(benchmark::kMicrosecond);

void BM_TileZoomQueueSortExecute(benchmark::State& state) {
  StartKit();
  const int f = int(state.range(0));
  TileZoomFrame(f);
  ExecuteDrawQueue();
  const long before = HeapAllocations();
  for (auto _ : state) {
    TileZoomFrame(f);
    ExecuteDrawQueue();
  }
  state.counters["allocs/frame"] = double(HeapAllocations() - before) / double(state.iterations());
}
BENCHMARK(BM_TileZoomQueueSortExecute)->Arg(20)->Arg(39)->Unit(benchmark::kMillisecond);

}  // namespace
