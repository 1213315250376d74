// Frames through the headless kit, drawn eagerly on the software renderer: clear, N alpha-blended quads
// from a small atlas, flip. Each sprite is drawn as the draw queue draws it: its rectangle of the atlas, with the draw state
// set before each one. Counts heap allocations per frame after a warm-up frame (a global operator new
// counter).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/atlas.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"

namespace {

void StartKit(int& atlas) {
  kit::testing::EnableHeadless();
  kit::testing::DrawEagerly(true);  // rasterised as drawn, not only when pixels are read
  DxSetScreenMode(1920, 1080, 32, 60);
  DxInit();
  atlas = bench::MakeAtlas();
  DxSetClearColor(255, 255, 255, 0);
}

void DrawSprite(int atlas, int i, float size) {
  const int cell = i % 16;
  const float x = static_cast<float>((i * 97) % 1856), y = static_cast<float>((i * 53) % 1016);
  DxSetDrawFilter(0);
  DxSetBlendMode(kDxBlendAlpha, 255);
  DxSetDrawBrightness(255, 255, 255);
  DxSetDrawDepth(0.5f);
  kit::DrawImageRectQuad(x, y, x + size, y, x + size, y + size, x, y + size, atlas, (cell % 4) * 32, (cell / 4) * 32,
                         32, 32);
}

void DrawFrame(int atlas, int quads, float size) {
  DxClearDrawTarget(nullptr);
  for (int i = 0; i < quads; ++i) DrawSprite(atlas, i, size);
  DxFlipScreen();
}

void BM_KitFrame(benchmark::State& state) {
  int atlas = -1;
  StartKit(atlas);
  const int quads = static_cast<int>(state.range(0));
  const float size = static_cast<float>(state.range(1));
  DrawFrame(atlas, quads, size);
  const long before = HeapAllocations();
  for (auto _ : state) DrawFrame(atlas, quads, size);
  state.counters["allocs/frame"] = double(HeapAllocations() - before) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * quads);
  DxShutdown();
}
// Second argument: the sprite's size on screen. 64 px sprites show the software renderer's fill rate;
// 2 px sprites leave mostly the kit's own cost per draw.
BENCHMARK(BM_KitFrame)
    ->Args({1000, 64})
    ->Args({3000, 64})
    ->Args({1000, 2})
    ->Args({3000, 2})
    ->Unit(benchmark::kMillisecond);

// One sub-image made and deleted, with `range(0)` other handles live
// in the table (a game holds a few thousand images); no drawing, so this is the kit's own cost.
void BM_SubImageCreateDelete(benchmark::State& state) {
  int atlas = -1;
  StartKit(atlas);
  std::vector<int> live;
  for (int i = 0; i < state.range(0); ++i) live.push_back(DxCreateSubImage(0, 0, 32, 32, atlas));
  for (int i = 0; i < 64; ++i) DxDeleteHandle(DxCreateSubImage(0, 0, 32, 32, atlas), 0);
  const long before = HeapAllocations();
  for (auto _ : state) {
    int sub = DxCreateSubImage(32, 32, 32, 32, atlas);
    benchmark::DoNotOptimize(sub);
    DxDeleteHandle(sub, 0);
  }
  state.counters["allocs/pair"] = double(HeapAllocations() - before) / double(state.iterations());
  for (int handle : live) DxDeleteHandle(handle, 0);
  DxShutdown();
}
BENCHMARK(BM_SubImageCreateDelete)->Arg(0)->Arg(3000);

// The frame without sprites: clear, flip and the headless copy of the presented frame.
void BM_KitEmptyFrame(benchmark::State& state) {
  int atlas = -1;
  StartKit(atlas);
  for (auto _ : state) {
    DxClearDrawTarget(nullptr);
    DxFlipScreen();
  }
  DxShutdown();
}
BENCHMARK(BM_KitEmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
