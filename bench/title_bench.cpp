// A title frame (background, portrait with its turning gear, menu and glow, pointer) and the same frame with
// the options overlay open, headless at 1920x1080 over the demo content: wall time per frame and heap
// allocations per frame after a warm-up (the goal is none).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "bench/alloc_counter.h"
#include "engine/app_shell.h"
#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "engine/input.h"
#include "engine/sound_player.h"
#include "gameflow/save_data.h"
#include "gameflow/title_scene.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/handles.h"
#include "kit/testing/headless.h"
#include "stageworld/character_manager.h"

namespace {

bool started = false;

// The title as the game sets it up, its images loaded; once per process.
bool StartTitle() {
  if (started) return true;
  if (chdir(QUILLMOOR_GAME_DATA) != 0) return false;
  kit::testing::EnableHeadless();
  DxSetVSync(0);
  if (DxSetScreenMode(1920, 1080, 32, 60) != 0 || DxInit() != 0) return false;
  ApplyScreenScaling(-1);
  g_ImageSetCount = 138;
  InitImageSets();
  InitObjectPools();
  g_SoundEnabled = 1;
  CreateGameSoundGroups();
  g_GlobalSaveData.ScreenWidth = 1920;
  g_GlobalSaveData.ScreenHeight = 1080;
  g_Scene = kSceneTitle;
  LoadTitleResources();
  g_TitleState.Init();
  kit::testing::FinishPendingLoads();
  started = true;
  return true;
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
