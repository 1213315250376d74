// The CPU to issue a frame of queued sprites through the kit against the same quads sent straight to
// SDL_RenderGeometry one by one (direct), and merged into one call per run of equal texture, blend and scale
// mode in order (batched, bench/peers/batched_quads.h), on the software renderer (headless) and, when a display is there (run
// under xvfb-run), on the accelerated renderer of a window. The three sides take turns each iteration and
// are timed on this thread's CPU clock, so the ratios come from one run.
//
// Arguments: sprites, size on screen in pixels, and 1 when each sprite changes image set (the worst case
// for runs) or 0 when sprites come in layers of 64 sharing one set. Counters, per frame: kit_us, direct_us
// and batched_us to issue the quads to SDL (ratio_vs_direct = kit / direct, ratio_vs_batched = kit /
// batched; ratio is ratio_vs_direct under its older name), the same with the renderer's queue run
// (SDL_RenderFlush: on OpenGL the driver's vertex work lands on this thread) as kit_all_us, direct_all_us
// and ratio_all; the kit's SDL_RenderGeometry batches and its heap allocations.
//
// Under callgrind (bench/frame_cost_callgrind.sh) only the timed frames' issuing is instrumented, so the
// renderer's queue runs and the warm-up go by uninstrumented and the instruction counts per sprite of the
// three sides come from their entry functions alone.
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/atlas.h"
#include "bench/peers/batched_quads.h"
#include "engine/draw_queue.h"
#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/direct_draw.h"
#include "kit/testing/draw_log.h"
#include "kit/testing/headless.h"

namespace {

enum class Renderer { None, Software, Window };

Renderer running = Renderer::None;  // the renderer the kit was last started on

double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Four textures under six image sets: alpha, additive, filtered alpha, alpha x4, subtractive, multiply.
void MakeImageSets() {
  int atlases[4];
  for (int i = 0; i < 4; ++i) atlases[i] = bench::MakeAtlas(i);
  const int kinds[6] = {1, 2, 1, 6, 3, 4};
  g_ImageSets.assign(6, stImageSet());
  for (int i = 0; i < 6; ++i) {
    g_ImageSets[i].Handles = {atlases[i % 4]};
    g_ImageSets[i].BlendKind = kinds[i];
    g_ImageSets[i].Filter = i == 2;
  }
}

// Starts (or keeps) the kit on the renderer asked for; false when that renderer cannot be had here.
bool UseRenderer(Renderer renderer) {
  if (running == renderer) return true;
  DxShutdown();
  running = Renderer::None;
  if (renderer == Renderer::Software) {
    setenv("QUILLMOOR_HEADLESS", "1", 1);
    // Headless drawing is otherwise recorded and sent to SDL only when pixels are read; here the issuing
    // itself is measured.
    kit::testing::DrawEagerly(true);
  } else {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    unsetenv("QUILLMOOR_HEADLESS");
  }
  DxSetVSync(0);
  DxSetScreenMode(1920, 1080, 32, 60);
  if (DxInit() != 0) return false;
  if (renderer == Renderer::Window && kit::testing::RendererName() == "software") {
    DxShutdown();
    return false;
  }
  ResetFramePumpState();
  ApplyScreenScaling(-1);
  MakeImageSets();
  running = renderer;
  return true;
}

void QueueSprites(int sprites, float size, bool interleaved) {
  g_DrawQueue.clear();
  for (int i = 0; i < sprites; ++i) {
    const int set = interleaved ? i % 6 : (i / 64) % 6;
    const int cell = i % 16;
    const float x = float(i * 97 % 1856), y = float(i * 53 % 1016);
    const uint32_t color = (i % 3 ? 0xFF000000u : 0xC0000000u) | (i % 5 ? 0xFFFFFFu : 0x80C0FFu);
    // Layers keep their order through the sort: each layer of 64 has a priority of its own.
    const uint16_t priority = uint16_t(interleaved ? 0x8000 : 0xFFFF - i / 64);
    DrawImage(set, {float(cell % 4 * 32), float(cell / 4 * 32), 32, 32}, {x, y, size, size}, priority, color);
  }
  SortDrawQueue();
}

struct Side {
  double issueUs = 0, allUs = 0;
};

// Times one side's frame: issue, then the renderer's queue run; the frame is presented and cleared after.
// Only a measured frame's issuing is instrumented under callgrind (a no-op otherwise).
template <class Issue>
void TimeFrame(Side& side, Issue issue, bool measured = true) {
  const double t0 = ThreadCpuUs();
  if (measured) CALLGRIND_START_INSTRUMENTATION;
  issue();
  if (measured) CALLGRIND_STOP_INSTRUMENTATION;
  const double t1 = ThreadCpuUs();
  kit::testing::FlushRenderer();
  const double t2 = ThreadCpuUs();
  side.issueUs += t1 - t0;
  side.allUs += t2 - t0;
  DxFlipScreen();
  DxClearDrawTarget(nullptr);
  kit::testing::FlushRenderer();
}

// Kept a function of its own, so a profile shows each frame's issue under this name.
[[gnu::noinline]] void ExecuteQueue() {
  ExecuteDrawQueue();
  kit::testing::SendPendingQuads();
}

void RunFrameCost(benchmark::State& state, Renderer renderer) {
  if (!UseRenderer(renderer)) {
    state.SkipWithError("renderer not available (run under xvfb-run for the window)");
    return;
  }
  QueueSprites(int(state.range(0)), float(state.range(1)), state.range(2) != 0);
  kit::testing::StartDrawLog();
  ExecuteDrawQueue();
  kit::testing::SendPendingQuads();
  kit::testing::StopDrawLog();
  const std::shared_ptr<kit::testing::DirectQuads> direct = kit::testing::PrepareDirectQuads(kit::testing::DrawLog());
  kit::testing::ClearDrawLog();
  auto submitDirect = [&] { kit::testing::SubmitDirectQuads(*direct); };
  const std::vector<kit::testing::PlainQuad> plainQuads = kit::testing::PlainQuadsOf(*direct);
  peers::BatchedQuads batchedPeer;
  auto submitBatched = [&] {
    kit::testing::ForgetTextureModes();
    batchedPeer.Submit(kit::testing::RendererPointer(), plainQuads);
  };
  // Warm-up: the driver builds its state (and, on Mesa, compiles shader variants) on first use.
  Side warm;
  for (int i = 0; i < 3; ++i) {
    TimeFrame(warm, ExecuteQueue, false);
    TimeFrame(warm, submitDirect, false);
    TimeFrame(warm, submitBatched, false);
  }
  kit::testing::TakeQuadBatchCount();
  Side kit, plain, batched;
  long batches = 0, allocations = 0;
  for (auto _ : state) {
    const long allocationsBefore = HeapAllocations();
    TimeFrame(kit, ExecuteQueue);
    allocations += HeapAllocations() - allocationsBefore;
    batches += kit::testing::TakeQuadBatchCount();
    TimeFrame(plain, submitDirect);
    TimeFrame(batched, submitBatched);
  }
  const double frames = double(state.iterations());
  state.counters["kit_us"] = kit.issueUs / frames;
  state.counters["direct_us"] = plain.issueUs / frames;
  state.counters["batched_us"] = batched.issueUs / frames;
  state.counters["ratio"] = plain.issueUs > 0 ? kit.issueUs / plain.issueUs : 0;
  state.counters["ratio_vs_direct"] = state.counters["ratio"];
  state.counters["ratio_vs_batched"] = batched.issueUs > 0 ? kit.issueUs / batched.issueUs : 0;
  state.counters["kit_all_us"] = kit.allUs / frames;
  state.counters["direct_all_us"] = plain.allUs / frames;
  state.counters["ratio_all"] = plain.allUs > 0 ? kit.allUs / plain.allUs : 0;
  state.counters["batches"] = double(batches) / frames;
  state.counters["allocs"] = double(allocations) / frames;
  state.SetLabel(kit::testing::RendererName());
}

void BM_FrameCostSoftware(benchmark::State& state) { RunFrameCost(state, Renderer::Software); }
void BM_FrameCostWindow(benchmark::State& state) { RunFrameCost(state, Renderer::Window); }

void FrameShapes(benchmark::internal::Benchmark* b) {
  for (int interleaved : {0, 1})
    for (int size : {2, 64})
      for (int sprites : {1000, 3000}) b->Args({sprites, size, interleaved});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_FrameCostSoftware)->Apply(FrameShapes);
BENCHMARK(BM_FrameCostWindow)->Apply(FrameShapes);

}  // namespace
