// The object world per frame: the passes over a full 12 x 9 board with every pool at capacity, effect
// spawns into a saturated ring, and building a board through the factory. Counts heap allocations per
// frame after warm-up (a global operator new counter) and reports the bytes the pools hold.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/scene_frame.h"
#include "stageworld/character_manager.h"

namespace {

CharacterManager& World() { return cCharacterManagerObj; }

// Fixed pieces of several kinds, one per board cell.
const int kBoardIds[] = {43, 24, 44, 41, 46, 23, 45, 6, 7, 1, 8, 131};

void BuildBoard() {
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 12; ++column) {
      World().CreateObject(kBoardIds[(row * 12 + column) % std::size(kBoardIds)], {}, column * 80.0f + 40,
                           row * 80.0f + 40);
    }
  }
}

void ClearBoard() {
  World().StageObjects.clear();
  for (auto& column : g_OccupancyGrid)
    for (int& cell : column) cell = 0;
  for (int& slot : g_ToolSlots) slot = 0;
}

// Every record, bullet and coin active somewhere inside the view.
void FillPools() {
  int i = 0;
  for (auto* pool : {&World().MainEffects, &World().SecondEffects}) {
    for (cEffectRecord& record : *pool) {
      record.Active = 1;
      record.Kind = eEffectKind(1 + i % 300);
      record.X = float(i * 37 % 1900);
      record.Y = float(i * 53 % 1060);
      record.HalfWidth = record.HalfHeight = 40;
      ++i;
    }
  }
  for (EnemyBullet& bullet : World().BulletPool) {
    bullet.Active = 1;
    bullet.OffScreenCull = 1;
    bullet.DrawPosition = {float(i * 37 % 1900), float(i * 53 % 1060)};
    ++i;
  }
  for (Coin& coin : World().CoinPool) {
    coin.Active = 1;
    coin.SetPosition(float(i * 37 % 1900), float(i * 53 % 1060));
    ++i;
  }
}

size_t PoolBytes() {
  const CharacterManager& w = World();
  return w.MainEffects.capacity() * sizeof(cEffectRecord) + w.SecondEffects.capacity() * sizeof(cEffectRecord) +
         w.BulletPool.capacity() * sizeof(EnemyBullet) + w.CoinPool.capacity() * sizeof(Coin);
}

// The world's share of one puzzle-stage frame, in the scene's order.
void RunWorldFrame() {
  CharacterManager& w = World();
  g_ViewBounds[1] = g_CameraX + g_ViewWidth;
  w.ActivateInView();
  w.UpdateObjects();
  for (Coin& coin : w.CoinPool)
    if (coin.Active) coin.Update();
  w.InteractObjects();
  w.InteractBullets();
  w.UpdateCoins();
  for (size_t i = 0; i < w.StageObjects.size(); ++i)
    if (w.StageObjects[i]->Active) w.StageObjects[i]->CommonStep();
  for (Coin& coin : w.CoinPool)
    if (coin.Active) coin.CommonStep();
  w.EraseRemovedObjects();
  RunEffects();
}

void SetUpWorld() {
  g_Scene = kScenePuzzleStage;
  ResetStageWorld();
}

void BM_WorldFrameFullBoardFullPools(benchmark::State& state) {
  SetUpWorld();
  BuildBoard();
  FillPools();
  RunWorldFrame();  // warm-up
  const long before = HeapAllocations();
  for (auto _ : state) RunWorldFrame();
  state.counters["allocs_per_frame"] = double(HeapAllocations() - before) / double(state.iterations());
  state.counters["objects"] = double(World().StageObjects.size());
  state.counters["pool_bytes"] = double(PoolBytes());
}
BENCHMARK(BM_WorldFrameFullBoardFullPools)->Unit(benchmark::kMicrosecond);

void BM_CreateEffect100IntoASaturatedRing(benchmark::State& state) {
  SetUpWorld();
  FillPools();
  const long before = HeapAllocations();
  int angle = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      benchmark::DoNotOptimize(World().CreateEffect(960, 540, 15, 10, angle, 0, 255, 0, 1, 0, 0));
      angle += 6553;
    }
  }
  state.counters["allocs_per_frame"] = double(HeapAllocations() - before) / double(state.iterations());
  state.counters["per_call"] =
      benchmark::Counter(double(state.iterations()) * 100, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateEffect100IntoASaturatedRing)->Unit(benchmark::kMicrosecond);

void BM_Build108ObjectsThroughTheFactory(benchmark::State& state) {
  SetUpWorld();
  World().StageObjects.reserve(108);
  for (auto _ : state) {
    BuildBoard();
    state.PauseTiming();
    ClearBoard();
    state.ResumeTiming();
  }
  state.counters["per_object"] =
      benchmark::Counter(double(state.iterations()) * 108, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Build108ObjectsThroughTheFactory)->Unit(benchmark::kMicrosecond);

}  // namespace
