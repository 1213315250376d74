// The collision layer per frame on a full board: 108 solid hit boxes, 100 falling objects pushed out of
// them and of each other, and the 500 pooled coins (InteractObjects + UpdateCoins); and the bullet test
// of one object against 600 live bullets. Reports median and p99 per frame and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/percentile.h"
#include "engine/scene_frame.h"
#include "stageworld/character_manager.h"

namespace {

CharacterManager& World() { return cCharacterManagerObj; }

// A falling object: gravity and the push-out each frame, so it lands and keeps landing.
class Faller : public cEnemyObjectBase {
 public:
  // From rest the speed climbs by 0.5 a frame and reaches the 12 cap after 24 frames, well inside
  // the 60 warm-up frames.
  void Update() override {
    VerticalSpeed = std::min(VerticalSpeed + 0.5f, 12.0f);
    Position.y += VerticalSpeed;
    UpdateBox();
  }
};

void BuildBoard() {
  ResetStageWorld();
  g_Scene = kScenePuzzleStage;
  // 9 rows by 12 columns gives the 108 solid boxes; grid cells in rows 4 to 8 are set to 1 and
  // rows 0 to 3 to 0.
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 12; ++column) {
      auto box = std::make_unique<cMapHitObjectBase>();
      box->Solid = 1;
      box->PlaceAtCell(column, row);
      SetGridCell(column, row, row >= 4 ? 1 : 0);
      World().HitBoxes.push_back(std::move(box));
    }
  }
  // Objects sit in rows of 12, 80 apart from x 120 and 40 apart from y 100; object 99 lands at
  // column 3, row 8, which is (360, 420).
  for (int i = 0; i < 100; ++i) {
    auto o = std::make_unique<Faller>();
    o->Serial = World().SerialCounter++;
    o->HalfWidth = o->HalfHeight = 20.0f;
    o->SetPosition(120.0f + float(i % 12) * 80.0f, 100.0f + float(i / 12) * 40.0f);
    o->Active = 1;
    o->FrameTimer = 1;
    // Indices 0, 10, ..., 90 give 10 such objects; the test below gives 15 solid ones (0, 7, ...,
    // 98), and 0 and 70 are both.
    if (i % 10 == 0) o->KindNumber = 1;  // some robots, solid to all others
    if (i % 7 == 0) o->Solid = 1;
    World().StageObjects.push_back(std::move(o));
  }
  int i = 0;
  for (Coin& coin : World().CoinPool) {
    coin.Active = 1;
    // The modulo binds before the add, so x spans 100 to 1059 and y spans 100 to 819; coin 30 gets
    // 1110 % 960 = 150 and 1590 % 720 = 150, which places it at (250, 250).
    coin.SetPosition(float(100 + i * 37 % 960), float(100 + i * 53 % 720));
    ++i;
  }
}

void Frame() {
  CharacterManager& w = World();
  w.UpdateObjects();
  w.InteractObjects();
  w.UpdateCoins();
  for (auto& o : w.StageObjects) o->DrawPosition = o->Position;
}

void BM_InteractFullBoard(benchmark::State& state) {
  BuildBoard();
  for (int i = 0; i < 60; ++i) Frame();  // the fallers have landed
  std::vector<double> samples;
  // Reserving up front keeps push_back from allocating inside the timed loop, so the allocation
  // counter sees only Frame; samples past the reserved capacity are dropped.
  samples.reserve(1 << 20);
  const long before = HeapAllocations();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // With UseManualTime the reported time is only Frame's wall time, not the sampling around it.
    state.SetIterationTime(seconds);
    if (samples.size() < samples.capacity()) samples.push_back(seconds);
  }
  state.counters["allocs/frame"] = double(HeapAllocations() - before) / double(state.iterations());
  state.counters["median_us"] = Percentile(samples, 0.5) * 1e6;
  state.counters["p99_us"] = Percentile(samples, 0.99) * 1e6;
  // Clears the board so the next benchmark starts from an empty world.
  ResetStageWorld();
}
BENCHMARK(BM_InteractFullBoard)->UseManualTime();

void BM_BulletHits600(benchmark::State& state) {
  ResetStageWorld();
  int i = 0;
  // Every bullet of the pool is live and spread over the 1920x1080 screen by the same modulo
  // pattern used for coins.
  for (EnemyBullet& bullet : World().BulletPool) {
    bullet.Active = 1;
    bullet.BulletDamage = 3;
    bullet.Radius = 10.0f;
    bullet.DrawPosition = {float(i * 37 % 1900), float(i * 53 % 1060)};
    ++i;
  }
  // Three targets at the screen centre, one for each collision shape: the default, a box, and a
  // rotated box.
  cEnemyObjectBase targets[3];
  targets[1].BoxCollision = 1;
  targets[2].RotatedBoxCollision = 1;
  targets[2].Heading = 9000;
  for (cEnemyObjectBase& t : targets) t.SetPosition(960, 540);
  std::vector<double> samples;
  samples.reserve(1 << 20);
  const long before = HeapAllocations();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (cEnemyObjectBase& t : targets) t.CheckBulletHits();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (samples.size() < samples.capacity()) samples.push_back(seconds);
    // Keeps the hit tests from being optimised away as unused.
    benchmark::DoNotOptimize(targets[0].LastHitDamage);
  }
  state.counters["allocs/iter"] = double(HeapAllocations() - before) / double(state.iterations());
  state.counters["median_us"] = Percentile(samples, 0.5) * 1e6;
  state.counters["p99_us"] = Percentile(samples, 0.99) * 1e6;
  ResetStageWorld();
}
BENCHMARK(BM_BulletHits600)->UseManualTime();

}  // namespace
