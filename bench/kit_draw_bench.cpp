// Frames through the headless kit (software renderer): clear, N alpha-blended quads from a small atlas,
// flip. Each sprite is drawn as the draw queue draws it: a sub-image made for the draw and deleted right
// after. Counts heap allocations per frame after a warm-up frame (a global operator new counter).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/alloc_counter.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/images.h"
#include "kit/testing/headless.h"

namespace {

// A 128x128 atlas of 16 cells with soft alpha, made once per kit session.
int MakeAtlas() {
  kit::testing::RgbaImage atlas;
  atlas.width = atlas.height = 128;
  atlas.rgba.resize(128 * 128 * 4);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      uint8_t* p = &atlas.rgba[(y * 128 + x) * 4];
      p[0] = static_cast<uint8_t>(x * 2);
      p[1] = static_cast<uint8_t>(y * 2);
      p[2] = static_cast<uint8_t>((x ^ y) * 8);
      p[3] = static_cast<uint8_t>(128 + (x + y) % 128);
    }
  return kit::testing::MakeImage(atlas);
}

void StartKit(int& atlas) {
  kit::testing::EnableHeadless();
  DxSetScreenMode(1920, 1080, 32, 60);
  DxInit();
  atlas = MakeAtlas();
  DxSetClearColor(255, 255, 255, 0);
}

void DrawSprite(int atlas, int i, float size) {
  const int cell = i % 16;
  const float x = static_cast<float>((i * 97) % 1856), y = static_cast<float>((i * 53) % 1016);
  int sub = DxCreateSubImage((cell % 4) * 32, (cell / 4) * 32, 32, 32, atlas);
  DxSetDrawFilter(0);
  DxSetBlendMode(kDxBlendAlpha, 255);
  DxSetDrawBrightness(255, 255, 255);
  DxSetDrawDepth(0.5f);
  DxDrawImageQuad(x, y, x + size, y, x + size, y + size, x, y + size, sub, 1);
  DxDeleteHandle(sub, 0);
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

// One sub-image made and deleted, as the draw queue does per sprite, with `range(0)` other handles live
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
