// A stage-select frame on the demo select map (markers, clouds, panel, digits, buttons, pointer; update and
// draw), headless at 1920x1080 over the demo content: wall time and heap allocations per frame after a
// warm-up (the goal is none); and the scene's set-up (map reparse, unlock pass, music) on its own.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/demo_title.h"
#include "engine/async_loader.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "kit/testing/handles.h"
#include "stageworld/character_manager.h"

namespace {

bool started = false;

// Everything queued so far loaded and handed over, as the frame pump would over a few frames.
void FinishLoads() {
  for (int i = 0; i < 1000 && !g_AsyncLoaders.empty(); ++i) {
    kit::testing::FinishPendingLoads();
    UpdateAsyncLoaders();
  }
  kit::testing::FinishPendingLoads();
}

// Stage select entered from the title the way the game does (the title's start, past its story), its
// images loaded; once per process.
bool StartStageSelect() {
  if (started) return g_Scene == kSceneStageSelect;
  started = true;
  if (!StartDemoTitle()) return false;
  LoadStartupImageSets();
  FinishLoads();
  // The story dismissed: the title hands over once its counter allows.
  g_TitleState.SubState = title_sub_state::kLeaving;
  for (int i = 0; i < 600 && g_Scene == kSceneTitle; ++i) {
    UpdateTitle();
    FinishLoads();
  }
  FinishLoads();
  return g_Scene == kSceneStageSelect;
}

void BM_StageSelectFrame(benchmark::State& state) {
  if (!StartStageSelect()) {
    state.SkipWithError("stage select could not start (demo content built?)");
    return;
  }
  g_MouseVirtualX = 1000;  // over the map, off the buttons
  g_MouseVirtualY = 500;
  for (int i = 0; i < 120; ++i) UpdateStageSelect();  // warm-up: clouds fall, queue storage, batches
  const long before = HeapAllocations();
  for (auto _ : state) UpdateStageSelect();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(HeapAllocations() - before) / double(state.iterations()));
  // What a frame holds, so a run that drew an empty map shows at once.
  state.counters["draws_per_frame"] = double(g_DrawQueue.size());
  state.counters["map_objects"] = double(cCharacterManagerObj.SelectObjects.size());
  kit::testing::StopLoadWorkers();  // joined here, not by the exit's destructors
}

void BM_StageSelectInit(benchmark::State& state) {
  if (!StartStageSelect()) {
    state.SkipWithError("stage select could not start (demo content built?)");
    return;
  }
  for (auto _ : state) g_StageSelect.Init();
  benchmark::DoNotOptimize(cCharacterManagerObj.SelectObjects.size());
  kit::testing::StopLoadWorkers();
}

BENCHMARK(BM_StageSelectFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageSelectInit)->Unit(benchmark::kMicrosecond);

}  // namespace
