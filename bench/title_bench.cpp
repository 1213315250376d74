// A title frame (background, portrait with its turning gear, menu and glow, pointer) and the same frame with
// the options overlay open, headless at 1920x1080 over the demo content: wall time per frame and heap
// allocations per frame after a warm-up (the goal is none).
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/demo_title.h"
#include "engine/input.h"
#include "gameflow/title_scene.h"
#include "kit/testing/handles.h"

namespace {

bool started = false;

bool StartTitle() {
  if (!started) started = StartDemoTitle();
  return started;
}

void RunTitleFrames(benchmark::State& state, int subState) {
  if (!StartTitle()) {
    state.SkipWithError("the title could not start (demo content built?)");
    return;
  }
  g_TitleState.SubState = subState;
  g_MouseVirtualX = 800;  // over start, or over the overlay's plus buttons
  g_MouseVirtualY = 500;
  for (int i = 0; i < 120; ++i) UpdateTitle();  // warm-up: queue storage, batches, the overlay's slide
  const long before = HeapAllocations();
  for (auto _ : state) UpdateTitle();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(HeapAllocations() - before) / double(state.iterations()));
  kit::testing::StopLoadWorkers();  // joined here, not by the exit's destructors
}

void BM_TitleFrame(benchmark::State& state) { RunTitleFrames(state, -1); }
void BM_TitleFrameWithOptionsOverlay(benchmark::State& state) { RunTitleFrames(state, 1); }

BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleFrameWithOptionsOverlay)->Unit(benchmark::kMillisecond);

}  // namespace
