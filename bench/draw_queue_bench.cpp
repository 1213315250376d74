// Queue, sort and execute a frame of sprites with the kit headless at 1920x1080; counts heap allocations
// per frame after warm-up (a global operator new counter).
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/headless_screen.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "kit/dx_graphics.h"
#include "kit/testing/images.h"

namespace {

// The static flag makes setup run once per process, so both benchmarks share the screen and four
// 32x32 flat images; set i gets grey 60i+40 (40, 100, 160, 220) and BlendKind i % 3 (0, 1, 2, 0).
void StartKit() {
  static bool started = false;
  if (started) return;
  started = true;
  StartHeadlessScreen();
  g_ImageSets.resize(4);
  for (int i = 0; i < 4; ++i) {
    kit::testing::RgbaImage image;
    image.width = image.height = 32;
    image.rgba.assign(32 * 32 * 4, uint8_t(60 * i + 40));
    g_ImageSets[i].Handles = {kit::testing::MakeImage(image)};
    g_ImageSets[i].BlendKind = i % 3;
  }
}

// Priorities run from 0x7FFF to 0x81FE, scattered so the sort has work to do; sprite 1 gets 0x7FFF
// + 7919 % 512 = 0x7FFF + 239. Every fourth sprite (i % 4 == 3) goes through DrawImageEx at 48x48.
void QueueFrame(int sprites) {
  g_DrawQueue.clear();
  for (int i = 0; i < sprites; ++i) {
    const float x = float(i * 37 % 1900), y = float(i * 53 % 1060);
    const uint16_t priority = uint16_t(0x7FFF + i * 7919 % 512);
    if (i % 4 == 3) {
      DrawImageEx(i % 4, {0, 0, 32, 32}, {x, y, 48, 48}, priority, i * 300, 0.5f, 0.5f, 0xFFFFFFFF, i % 4);
    } else {
      DrawImage(i % 4, {0, 0, 32, 32}, {x, y, 32, 32}, priority, 0xC0FFFFFF);
    }
  }
}

void BM_QueueAndSort(benchmark::State& state) {
  StartKit();
  const int sprites = int(state.range(0));
  // One frame before the counter starts lets the queue grow to full size, so allocs/frame counts
  // only the steady state.
  QueueFrame(sprites);
  SortDrawQueue();
  const long before = HeapAllocations();
  for (auto _ : state) {
    QueueFrame(sprites);
    SortDrawQueue();
    benchmark::DoNotOptimize(g_DrawQueue.data());
  }
  state.counters["allocs/frame"] = double(HeapAllocations() - before) / double(state.iterations());
}
BENCHMARK(BM_QueueAndSort)->Arg(1000)->Arg(3000);

void BM_QueueSortExecute(benchmark::State& state) {
  StartKit();
  const int sprites = int(state.range(0));
  QueueFrame(sprites);
  // The warm-up also executes the queue once, so any growth inside ExecuteDrawQueue happens before
  // counting begins.
  SortDrawQueue();
  ExecuteDrawQueue();
  const long before = HeapAllocations();
  for (auto _ : state) {
    QueueFrame(sprites);
    SortDrawQueue();
    ExecuteDrawQueue();
  }
  state.counters["allocs/frame"] = double(HeapAllocations() - before) / double(state.iterations());
}
BENCHMARK(BM_QueueSortExecute)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
