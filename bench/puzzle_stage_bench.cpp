// The puzzle stage per frame: one scene frame (update, queue, sort, execute) on a full 12 x 9 board in
// edit mode with the mouse over a piece, with its share of the 16.67 ms frame and the heap allocations
// per frame after warm-up; and the length of the stage's image list after 1,000 restarts of a demo stage.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <filesystem>

#include "bench/alloc_counter.h"
#include "bench/atlas.h"
#include "engine/app_shell.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/input.h"
#include "gameflow/stage_select.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/handles.h"
#include "stageworld/character_manager.h"
#include "stageworld/puzzle_stage_scene.h"
#include "stageworld/stage_loader.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A movable, turnable piece that draws a sprite and its edit symbols, as the piece kinds do.
class BenchPiece : public cEnemyObjectBase {
 public:
  void Update() override {
    DragWithMouse();
    RotateOnClick();
  }
  void DrawSelf() override {
    SourceRect = {0, 0, 80, 80};
    DestRect = {DrawPosition.x - 40, DrawPosition.y - 40, 80, 80};
    DrawImage(28);
    DrawEditSymbols();
  }
};

bool StartKit() {
  setenv("QUILLMOOR_HEADLESS", "1", 1);
  DxSetVSync(0);
  DxSetScreenMode(1920, 1080, 32, 60);
  if (DxInit() != 0) return false;
  g_ImageSetCount = 138;
  InitImageSets();
  const int atlas = bench::MakeAtlas(0);
  for (int set : {11, 28, 33}) {
    g_ImageSets[size_t(set)].Handles = {atlas};
    g_ImageSets[size_t(set)].BlendKind = 1;
  }
  return true;
}

// Runs `frame` once per iteration and reports its CPU time, its share of the 60 Hz frame and the heap
// allocations per frame (the caller has warmed the path up).
template <class Frame>
void TimeFrames(benchmark::State& state, Frame frame) {
  double ms = 0;
  const long before = HeapAllocations();
  for (auto _ : state) {
    const double t0 = ThreadCpuMs();
    frame();
    ms += ThreadCpuMs() - t0;
  }
  const double n = double(state.iterations());
  state.counters["allocs_per_frame"] = double(HeapAllocations() - before) / n;
  state.counters["ms"] = ms / n;
  state.counters["frame_share_pct"] = 100.0 * ms / n / kFrameMs;
}

void BuildFullBoard() {
  ResetStageWorld();
  g_Scene = kScenePuzzleStage;
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 12; ++column) {
      auto piece = std::make_unique<BenchPiece>();
      piece->ParameterA = 3;
      piece->FragileState = (row + column) % 2;
      piece->SetPosition(column * 80.0f + 140, row * 80.0f + 140);
      piece->BoardCell = {column, row};
      SetGridCell(column, row, 1);
      cCharacterManagerObj.StageObjects.push_back(std::move(piece));
    }
  }
  g_StagePlayState.VolumesApplied = 1;
  g_StagePlaySubState = kStageEdit;
  g_StagePlayState.PreviousSubState = kStageEdit;
  g_MouseVirtualX = 5 * 80 + 150;  // over the piece of column 5, row 4
  g_MouseVirtualY = 4 * 80 + 130;
  g_MouseHoldFrames[0] = g_MouseHoldFrames[1] = 0;
}

// Update, queue and sort without the kit: with the kit down the scene's own draw stops at the clear, so
// the update is timed alone and the queue is then filled and sorted as the draw would.
void BM_SceneUpdateQueueSortFullBoard(benchmark::State& state) {
  DxShutdown();
  g_ImageSetCount = 138;
  InitImageSets();
  for (int set : {11, 28, 33}) g_ImageSets[size_t(set)].Handles = {1};  // queued only, never drawn
  BuildFullBoard();
  for (int i = 0; i < 60; ++i) {
    UpdatePuzzleStageScene();
    g_DrawQueue.clear();
    QueuePuzzleStageScene();
    SortDrawQueue();
  }
  TimeFrames(state, [] {
    UpdatePuzzleStageScene();
    g_DrawQueue.clear();
    QueuePuzzleStageScene();
    SortDrawQueue();
  });
  state.counters["queued_sprites"] = double(g_DrawQueue.size());
  ResetStageWorld();
}
BENCHMARK(BM_SceneUpdateQueueSortFullBoard)->Unit(benchmark::kMillisecond);

// The whole scene frame on the headless software renderer: update, queue, sort, execute, present.
void BM_SceneFrameWithExecuteFullBoard(benchmark::State& state) {
  if (!StartKit()) {
    state.SkipWithError("the kit did not start headless");
    return;
  }
  BuildFullBoard();
  for (int i = 0; i < 60; ++i) UpdatePuzzleStageScene();
  TimeFrames(state, [] { UpdatePuzzleStageScene(); });
  ResetStageWorld();
  DxShutdown();
}
BENCHMARK(BM_SceneFrameWithExecuteFullBoard)->Unit(benchmark::kMillisecond);

// Restarts demo stage 1-1 from the generated data folder and reports how long the image list grew.
void BM_ImageLoadListAfter1000Restarts(benchmark::State& state) {
  const std::filesystem::path data = QUILLMOOR_GAME_DATA;
  if (!std::filesystem::exists(data / "stage" / "1_1.dsm") || !StartKit()) {
    state.SkipWithError("no demo data folder or no headless kit");
    return;
  }
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(data);
  ResetStageWorld();
  g_CurrentWorld = g_CurrentStage = 1;
  size_t length = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      g_StagePlayState.RestartStage();
      kit::testing::FinishPendingLoads();
      g_StagePlayState.ImageLoadList.IsAllLoaded();
    }
    length = g_StagePlayState.ImageLoadList.Size();
  }
  state.counters["image_list_length"] = double(length);
  TeardownStage();
  kit::testing::FinishPendingLoads();
  ResetStageWorld();
  kit::testing::StopLoadWorkers();
  std::filesystem::current_path(previous);
  DxShutdown();
}
BENCHMARK(BM_ImageLoadListAfter1000Restarts)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
