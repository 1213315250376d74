// The effect records per frame: 2,400 live records of mixed kinds, respawned as they die, stepped by
// RunEffects with their sprites queued and the queue sorted. Reports the median and 99th percentile of a
// frame and the heap allocations per frame after warm-up (a global operator new counter).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "stageworld/character_manager.h"

namespace {

// A mix across the families. Kind 82 stays out: its children (kind 83) have no behaviour and would fill the
// ring with records that never die.
const int kKinds[] = {1, 4, 5, 8, 9, 11, 12, 15, 20, 21, 27, 33, 36, 42, 43, 47, 53, 58, 59, 60, 62, 64,
                      72, 73, 74, 77, 78, 80, 81, 84, 86, 90, 92, 93, 96, 97, 98, 99, 111, 112, 116,
                      120, 121, 125, 126, 155, 156, 202, 204};

void SetUpImages() {
  g_ImageSetCount = 138;
  InitImageSets();
  for (int slot : {kPortraitGearSet, kObjectSheetSet, kMainSet, kStageSelectSet, kStageClearSet, kStageClearEffectSet,
                   kStageAddEffectSet, kAddEffectSet})
    g_ImageSets[slot].Handles = {1};
}

// Fills every dead record of the ring with the next kind of the mix, somewhere on the screen.
void Respawn(int& next) {
  CharacterManager& world = cCharacterManagerObj;
  for (int i = 0; i < world.EffectRingSize; ++i) {
    const cEffectRecord& record = world.MainEffects[static_cast<size_t>(i)];
    if (record.Active && record.Kind != 0) continue;
    world.EffectCursor = i;
    const int kind = kKinds[next++ % std::size(kKinds)];
    const float x = static_cast<float>(next * 37 % 1800 + 60), y = static_cast<float>(next * 53 % 960 + 60);
    world.CreateEffect(x, y, kind, 2.0f, next * 977 % 65536, next % 4, 255, 0, 1.0f, 0.0f, 0);
  }
}

void Frame() {
  g_DrawQueue.clear();
  RunEffects();
  SortDrawQueue();
}

void BM_EffectFrame(benchmark::State& state) {
  ResetStageWorld();
  ResetDrawQueueState();
  SetUpImages();
  SeedRandom(1);
  int next = 0;
  for (int i = 0; i < 600; ++i) {  // warm-up: the queue and the sort's scratch reach their sizes
    Respawn(next);
    Frame();
  }
  std::vector<double> micros;
  micros.reserve(1 << 20);
  long allocations = 0, frames = 0;
  for (auto _ : state) {
    const long before = HeapAllocations();
    Respawn(next);
    const auto start = std::chrono::steady_clock::now();
    Frame();
    const auto stop = std::chrono::steady_clock::now();
    allocations += HeapAllocations() - before;
    ++frames;
    if (micros.size() < micros.capacity()) micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
  }
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) {
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  }
  state.counters["queued"] = static_cast<double>(g_DrawQueue.size());
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_EffectFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
