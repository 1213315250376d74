// An effect storm of sheet-cell kinds and emitters: every frame, bursts of defeat smoke, sheet particles,
// damage numbers and emitters are spawned into the main ring until it saturates, and every record is
// stepped (RunEffects). Reports the time per frame and heap allocations per frame after warm-up.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/scene_frame.h"
#include "stageworld/character_manager.h"

namespace {

// Kinds the game spawns in bursts: emitters first (their children add to the storm), then cell kinds.
const int kStormKinds[] = {10, 16, 19, 30, 31, 50, 88, 104, 119, 165, 7, 14, 22, 26, 28, 40, 46, 56, 57, 70, 71,
                           100, 101, 102, 105, 110, 122, 123, 124, 127, 129, 130, 141, 150, 153, 166, 200, 201, 203};

void SetUp() {
  g_Scene = kScenePuzzleStage;
  ResetStageWorld();
  ResetDrawQueueState();
  SeedRandom(1);
  // Every slot a sheet of 20 cells, so each kind's draw is queued.
  g_ImageSets.assign(110, stImageSet{});
  for (stImageSet& set : g_ImageSets) set.Handles.assign(20, 900000);
  g_DrawQueue.reserve(16384);
}

void StormFrame(int frame) {
  g_DrawQueue.clear();
  for (int i = 0; i < 40; ++i) {
    const int kind = kStormKinds[(frame * 40 + i) % std::size(kStormKinds)];
    const float x = float((frame * 97 + i * 211) % 1800 + 60), y = float((frame * 61 + i * 149) % 1000 + 40);
    cCharacterManagerObj.CreateEffect(x, y, kind, 4.0f, (i * 6553) & 0xFFFF, i % 6, 255, 0, 1.0f, 0.02f, 0);
  }
  cCharacterManagerObj.ActivateInView();
  RunEffects();
}

void BM_CellEffectStorm(benchmark::State& state) {
  SetUp();
  int frame = 0;
  for (; frame < 300; ++frame) StormFrame(frame);  // warm-up: the ring saturates
  const long before = HeapAllocations();
  for (auto _ : state) StormFrame(frame++);
  state.counters["allocs/frame"] = double(HeapAllocations() - before) / double(state.iterations());
  long live = 0;
  for (const cEffectRecord& r : cCharacterManagerObj.MainEffects) live += r.Active && r.Kind != 0;
  state.counters["live_records"] = double(live);
  state.counters["sprites/frame"] = double(g_DrawQueue.size());
}
BENCHMARK(BM_CellEffectStorm)->Unit(benchmark::kMicrosecond);

}  // namespace
