// The puzzle stage per frame: one scene frame (update, queue, sort, execute) on a full 12 x 9 board in
// edit mode with the mouse over a piece, and on the busiest running board (every cell used, three robots
// circling the edge on belts and gears past every piece), with its share of the 16.67 ms frame and the
// heap allocations per frame after warm-up; and the length of the stage's image list after 1,000
// restarts of a demo stage.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/atlas.h"
#include "bench/percentile.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "gameflow/puzzle_stage_scene.h"
#include "gameflow/stage_select.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/handles.h"
#include "stageworld/character_manager.h"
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
  for (int set : {kBackgroundSet, kObjectSheetSet, kMainSet}) {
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
  for (int set : {kBackgroundSet, kObjectSheetSet, kMainSet})
    g_ImageSets[size_t(set)].Handles = {1};  // queued only, never drawn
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

// The whole scene frame, headless (recorded; rasterised only if pixels were read): update, queue, sort,
// execute, present.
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

// The running board: belts round the edge of the board carry three robots clockwise, gears at the
// corners turn them, and every inner cell holds a piece they never reach, so each robot's piece pass
// walks all 108 objects every frame and never ends its run.
void AddObject(int id, int column, int row, int state) {
  CreationValues values;
  values.state = static_cast<float>(state);
  cCharacterManagerObj.CreateObject(id, values, column * 80.0f + 40, row * 80.0f + 40);
}

void BuildRunningBoard() {
  ResetStageWorld();
  g_Scene = kScenePuzzleStage;
  constexpr int kRobot = 1, kBelt = 24, kGear = 43;
  constexpr int kInner[] = {6, 8, 23, 41, 44, 45, 46, 43};  // onigiri, base, block, warp, floor, ball, bomb, gear
  const int robots[3][3] = {{3, 0, 6}, {11, 4, 2}, {5, 8, 4}};
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 12; ++column) {
      const bool top = row == 0, bottom = row == 8, left = column == 0, right = column == 11;
      int robot = -1;
      for (int i = 0; i < 3; ++i)
        if (robots[i][0] == column && robots[i][1] == row) robot = i;
      if (robot >= 0) {
        AddObject(kRobot, column, row, robots[robot][2]);
      } else if ((top || bottom) && (left || right)) {
        AddObject(kGear, column, row, top ? (left ? 6 : 2) : (left ? 8 : 4));
      } else if (top || bottom || left || right) {
        AddObject(kBelt, column, row, top ? 6 : bottom ? 4 : left ? 8 : 2);
      } else if (row == 4 && column == 6) {
        AddObject(7, column, row, 0);  // Ottilie
      } else {
        AddObject(kInner[size_t(row * 12 + column) % std::size(kInner)], column, row, 2);
      }
    }
  }
  for (const auto& object : cCharacterManagerObj.StageObjects)
    if (object->KindNumber == kRobot) object->RunState = 1;
  g_StagePlayState.VolumesApplied = 1;
  g_StagePlaySubState = kStageRunning;
  g_StagePlayState.PreviousSubState = kStageRunning;
  g_StagePlayState.SubStateTimer = 100;  // the start has fired long ago
  g_MouseVirtualX = 1500;
  g_MouseVirtualY = 500;
  g_MouseHoldFrames[0] = g_MouseHoldFrames[1] = 0;
}

double RunningRobots() {
  int running = 0;
  for (const auto& object : cCharacterManagerObj.StageObjects)
    if (object->KindNumber == 1 && object->RunState == 1) ++running;
  return running;
}

// Update, queue and sort of the running board (see BM_SceneUpdateQueueSortFullBoard for the kit).
void BM_SceneUpdateQueueSortRunningRobots(benchmark::State& state) {
  DxShutdown();
  g_ImageSetCount = 138;
  InitImageSets();
  for (int set : {kBackgroundSet, kObjectSheetSet, kMainSet}) g_ImageSets[size_t(set)].Handles = {1};
  BuildRunningBoard();
  const auto frame = [] {
    UpdatePuzzleStageScene();
    g_DrawQueue.clear();
    QueuePuzzleStageScene();
    SortDrawQueue();
  };
  for (int i = 0; i < 600; ++i) frame();  // every robot has turned at a corner and been carried
  TimeFrames(state, frame);
  state.counters["queued_sprites"] = double(g_DrawQueue.size());
  state.counters["robots_running"] = RunningRobots();
  ResetStageWorld();
}
BENCHMARK(BM_SceneUpdateQueueSortRunningRobots)->Unit(benchmark::kMillisecond);

// The whole frame of the running board, headless.
void BM_SceneFrameWithExecuteRunningRobots(benchmark::State& state) {
  if (!StartKit()) {
    state.SkipWithError("the kit did not start headless");
    return;
  }
  BuildRunningBoard();
  for (int i = 0; i < 600; ++i) UpdatePuzzleStageScene();
  TimeFrames(state, [] { UpdatePuzzleStageScene(); });
  state.counters["robots_running"] = RunningRobots();
  ResetStageWorld();
  DxShutdown();
}
BENCHMARK(BM_SceneFrameWithExecuteRunningRobots)->Unit(benchmark::kMillisecond);

// The busiest puzzle frame: the running board above repeated `copies` times side by side (1, 4, 16: the
// object count is the parameter), every main and second effect record live, all 600 bullets flying over
// the board and all 500 coins moving through it. The pools are armed again before every frame, outside
// the timing, so each timed frame does the same work. Reports the update + queue + sort CPU time per frame
// (median and p90), the same without the sort, and the sprites queued.
void BuildBusiestBoard(int copies) {
  BuildRunningBoard();
  const int across = copies >= 16 ? 4 : copies >= 4 ? 2 : 1;
  std::vector<std::unique_ptr<cEnemyObjectBase>> first;
  for (int copy = 1; copy < copies; ++copy) {
    const float dx = float(copy % across) * 1040.0f, dy = float(copy / across) * 800.0f;
    const size_t before = cCharacterManagerObj.StageObjects.size();
    for (size_t i = 0; i < 108; ++i) {
      const cEnemyObjectBase& o = *cCharacterManagerObj.StageObjects[i];
      CreationValues values;
      values.state = static_cast<float>(o.HomeState);
      cCharacterManagerObj.CreateObject(o.KindNumber, values, o.SpawnPoint.x - g_MapOrigin[0] + dx,
                                        o.SpawnPoint.y - g_MapOrigin[1] + dy);
    }
    for (size_t i = before; i < cCharacterManagerObj.StageObjects.size(); ++i) {
      cEnemyObjectBase& o = *cCharacterManagerObj.StageObjects[i];
      if (o.KindNumber == 1) o.RunState = 1;
    }
  }
}

void ArmPools() {
  CharacterManager& w = cCharacterManagerObj;
  int i = 0;
  for (auto* pool : {&w.MainEffects, &w.SecondEffects}) {
    for (cEffectRecord& record : *pool) {
      record = cEffectRecord{};
      record.Active = 1;
      record.Kind = eEffectKind(1 + i % 300);
      record.X = float(i * 37 % 1900);
      record.Y = float(i * 53 % 1060);
      record.HalfWidth = record.HalfHeight = 40;
      record.Alpha = 255;
      record.ScaleX = 1.0f;
      record.Speed = float(i % 7);
      record.Angle = float(i * 6553 % 65536);
      ++i;
    }
  }
  for (size_t b = 0; b < w.BulletPool.size(); ++b) {
    EnemyBullet& bullet = w.BulletPool[b];
    bullet.Active = 1;
    bullet.RunState = 1;
    bullet.Facing = 40;  // the fragment design, which draws
    bullet.OffScreenCull = 1;
    bullet.FrameTimer = 1;
    bullet.Position = bullet.DrawPosition = {100.0f + float(b * 37 % 960), 100.0f + float(b * 53 % 720)};
    bullet.Speed = 3.0f;
    bullet.Heading = int(b * 6553 % 65536);
    bullet.TravelledDistance = 200.0f;  // far enough from the gun for walls to count
    bullet.BulletDamage = 4;
  }
  for (size_t c = 0; c < w.CoinPool.size(); ++c) {
    Coin& coin = w.CoinPool[c];
    coin.State = 0;  // moving, so it collides
    coin.FrameTimer = 0;
    coin.Active = 1;
    coin.SetPosition(100.0f + float(c * 41 % 960), 100.0f + float(c * 59 % 720));
    coin.Speed = float(int(c % 5) - 2);
    coin.VerticalSpeed = -2.0f;
  }
}

void BM_BusiestFrameUpdateQueueSort(benchmark::State& state) {
  const int copies = int(state.range(0));
  const bool pools = state.range(1) != 0;
  DxShutdown();
  g_ImageSetCount = 138;
  InitImageSets();
  for (int set : {kBackgroundSet, kObjectSheetSet, kEnemyBulletSet, kMainSet, kAddEffectSet})
    g_ImageSets[size_t(set)].Handles = {1};
  BuildBusiestBoard(copies);
  std::vector<double> total, withoutSort;
  total.reserve(1 << 16);
  withoutSort.reserve(1 << 16);
  const auto frame = [&](bool timed) {
    if (pools) ArmPools();
    const double t0 = ThreadCpuMs();
    UpdatePuzzleStageScene();
    g_DrawQueue.clear();
    QueuePuzzleStageScene();
    const double t1 = ThreadCpuMs();
    SortDrawQueue();
    const double t2 = ThreadCpuMs();
    if (timed && total.size() < total.capacity()) {
      total.push_back(t2 - t0);
      withoutSort.push_back(t1 - t0);
    }
  };
  for (int i = 0; i < 600; ++i) frame(false);
  const long before = HeapAllocations();
  for (auto _ : state) frame(true);
  state.counters["allocs_per_frame"] = double(HeapAllocations() - before) / double(state.iterations());
  state.counters["p50_ms"] = Percentile(total, 0.5);
  state.counters["p90_ms"] = Percentile(total, 0.9);
  state.counters["p50_no_sort_ms"] = Percentile(withoutSort, 0.5);
  state.counters["p90_no_sort_ms"] = Percentile(withoutSort, 0.9);
  state.counters["objects"] = double(cCharacterManagerObj.StageObjects.size());
  state.counters["queued_sprites"] = double(g_DrawQueue.size());
  state.counters["robots_running"] = RunningRobots();
  ResetStageWorld();
}
BENCHMARK(BM_BusiestFrameUpdateQueueSort)
    ->ArgNames({"copies", "pools"})
    ->ArgsProduct({{1, 4, 16}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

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
