// One talk frame over a full scene (step pass, ADVDrawList::Draw and the sprite sort) with its median, p99
// and heap allocations per frame; effect evaluation per object; making revealed glyphs from warm pools.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/DrawEffect.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/draw/stMessageWindowSetting.h"
#include "bench/alloc_counter.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"
#include "tests/engine/lfw_fixture.h"

namespace {

// A headless kit and a 26-pixel font of ASCII letters and hiragana on one 512x512 sheet, written to a
// temporary folder and registered with the real font layer.
std::shared_ptr<FontPhysicalLayer> MakeFontLayer() {
  // Headless mode is switched on before the screen mode and DxInit, so the font layer is built on
  // the headless kit.
  kit::testing::EnableHeadless();
  DxSetScreenMode(320, 240, 32, 60);
  DxInit();
  // The process id in the folder name keeps benchmark processes that run at the same time from
  // sharing files.
  const auto dir = std::filesystem::temp_directory_path() / ("quillmoor_talk_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::vector<FixtureGlyph> glyphs;
  // The int16 pairs step by 14 per letter, so 'c' gives 28 and 41 and 'z' gives 350 and 363.
  for (uint32_t c = 'a'; c <= 'z'; ++c) glyphs.push_back({c, 0, 0, 14, int16_t((c - 'a') * 14), 0, int16_t((c - 'a') * 14 + 13), 26});
  // These are 32 code points stepping by 15, so the last one ends at 31 * 15 + 14 = 479, still
  // inside the 512-pixel sheet.
  for (uint32_t c = 0x3041; c < 0x3061; ++c)
    glyphs.push_back({c, 0, 0, 26, int16_t((c - 0x3041) * 15), 30, int16_t((c - 0x3041) * 15 + 14), 56});
  const std::vector<uint8_t> table = MakeLfwTable(26, 1, glyphs);
  std::ofstream(dir / "f.lfw", std::ios::binary).write(reinterpret_cast<const char*>(table.data()), std::streamsize(table.size()));
  std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 32, 0x28};
  tga.resize(tga.size() + 512 * 512 * 4, 0xFF);
  std::ofstream(dir / "f_00.tga", std::ios::binary).write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
  auto font = std::make_shared<FontPhysicalLayer>();
  // A failed load only prints a warning and the layer is still returned, so the benchmarks run
  // with no glyphs queued.
  if (!font->RegisterFont((dir / "f.lfw").u16string().c_str(), 26) || !font->SelectFont(26, 0))
    std::fprintf(stderr, "talk bench: the font did not load; glyphs are not queued\n");
  // The files are removed whether the font loaded or not, so nothing can read them after this
  // returns.
  std::filesystem::remove_all(dir);
  return font;
}

const char* GlyphAt(int i) {
  static const char* kGlyphs[] = {"a", "k", "\xE3\x81\x82", "s", "\xE3\x81\x8B", "t", "\xE3\x81\x95", "o"};
  // The table repeats every eight indices, so i = 10 uses entry 2.
  return kGlyphs[i % 8];
}

DrawEffect RevealAt(uint32_t at) {
  DrawEffect e;
  // Two alpha steps of -255 and +255 cancel out. FillText sets the start of the second step `at`
  // to 4 per glyph, so glyph 10 gets 40.
  e.alpha(0, 0, -255, 0);
  e.alpha(at, 0, 255, 0);
  return e;
}

// Laid-out text: a font marker at each end and `count` glyphs, each with its reveal set when revealed.
template <class Text>
void FillText(Text& text, float x, float y, int count, bool revealed) {
  text.AddLaidOutChild(MakeTextCHANGESPIRITObject(26, 0, 0xFFFFFFFF));
  for (int i = 0; i < count; ++i) {
    // The glyphs wrap every 30, 26 apart in a row, with rows 46 apart. For example, i = 31 lands
    // at (x + 26, y + 46).
    auto glyph = MakeTextDrawObject(CADVPoint(x + float(i % 30) * 26, y + float(i / 30) * 46), GlyphAt(i), 3);
    if (revealed) glyph->SetDrawEffect(RevealAt(uint32_t(i) * 4));
    text.AddLaidOutChild(glyph);
  }
  text.AddLaidOutChild(MakeTextCHANGESPIRITObject(26, 0, 0xFFFFFFFF));
}

// A character: body and face in a group, with the entrance set; `bobbing` adds an endless loop.
DrawObjectPtr MakeCharacter(stImageSet* image, float x, bool bobbing) {
  auto group = MakeMultiDrawObject(CADVPoint(x, 200));
  group->AddChild(MakeImageDrawObject({0, 0}, image, {0, 0, 600, 880}, 0xFFFFFFFF, false));
  // The face is a second rectangle of the same image, drawn 200,100 inside the group.
  group->AddChild(MakeImageDrawObject({200, 100}, image, {600, 0, 200, 200}, 0xFFFFFFFF, false));
  DrawEffect entrance;
  entrance.alpha(0, 0, -255, 0);
  entrance.alpha(0, 10, 255, 0);
  entrance.move(0, 0, -20, 0, 0);
  entrance.move(0, 10, 20, 0, 0);
  group->AddDrawEffect(entrance);
  if (bobbing) {
    DrawEffect bob, loop;
    // The two moves of -6 and +6 over 30 frames each net to zero, so every cycle ends where it
    // began.
    bob.move(0, 30, 0, -6, 0);
    bob.move(30, 30, 0, 6, 0);
    loop.loopPersistent(0, bob);
    group->AddDrawEffect(loop);
  }
  return group;
}

struct TalkScene {
  stImageSet image;
  stMessageWindowSetting setting;
  ADVDrawList list;
  explicit TalkScene(std::shared_ptr<FontPhysicalLayer> font) : list(std::make_shared<DrawPhysicalLayer>(), std::move(font)) {
    image.Handles = {1};  // queued, never executed
    // The two full-screen backgrounds share key 12 with the same rectangle, which doubles the
    // largest sprites each frame.
    list.Add(12, MakeImageDrawObject({0, 0}, &image, {0, 0, 1920, 1080}, 0xFFFFFFFF, false));
    list.Add(12, MakeImageDrawObject({0, 0}, &image, {0, 0, 1920, 1080}, 0xFFFFFFFF, false));
    list.Add(4, MakeImageDrawObject({260, 760}, &image, {0, 0, 1400, 300}, 0xFFFFFFFF, false));
    list.Add(5, MakeCharacter(&image, 200, false));
    list.Add(5, MakeCharacter(&image, 1100, true));
    auto name = MakeStringDrawObject({300, 720});
    FillText(*name, 300, 720, 6, false);
    list.Add(0, name);
    auto sentence = MakeSentStringDrawObject({320, 800}, &setting);
    // 120 glyphs at 4 per glyph put the last reveal start at 476, below the countdown of 600 set
    // next.
    FillText(*sentence, 320, 800, 120, true);
    sentence->SetRevealCountdown(600);
    list.Add(1, sentence);
    for (int row = 0; row < 3; ++row) {
      auto line = MakeStringDrawObject({100, 100 + 150.0f * float(row)});
      // Each of the 100 glyphs wraps at 30 into four rows, so a line spans 3 * 46 = 138 pixels,
      // less than the 150 between lines.
      FillText(*line, 100, 100 + 150.0f * float(row), 100, false);
      list.Add(-12, line);
    }
    auto indicator = MakeImageDrawObject({1600, 1000}, &image, {0, 0, 40, 40}, 0xFFFFFFFF, false);
    DrawEffect blink, endless;
    blink.alpha(0, 20, -200, 0);
    blink.alpha(20, 20, 200, 0);
    endless.loopPersistent(0, blink);
    indicator->SetDrawEffect(endless);
    list.Add(2, indicator);
  }
  void Frame() {
    // The queue is cleared first so it holds only this frame's sprites. BM_TalkFrame reads its
    // size after the last frame.
    g_DrawQueue.clear();
    list.StepObjects(false);
    list.Draw();
    SortDrawQueue();
  }
};

// The samples are taken by value so that nth_element reorders a copy. The index is fraction * (n -
// 1) rounded down: with 1001 samples, 0.99 picks 990. An empty set gives 0.
double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  const auto at = samples.begin() + std::ptrdiff_t(fraction * double(samples.size() - 1));
  std::nth_element(samples.begin(), at, samples.end());
  return *at;
}

void BM_TalkFrame(benchmark::State& state) {
  // The static builds the font layer, and runs DxInit, once for every repetition of this
  // benchmark.
  static const std::shared_ptr<FontPhysicalLayer> font = MakeFontLayer();
  TalkScene scene(font);
  // 700 frames pass the countdown of 600, the last reveal start at 476 and the entrance steps
  // ending at 10.
  for (int i = 0; i < 700; ++i) scene.Frame();  // warm-up: past the reveal and the entrances
  std::vector<double> samples;
  // The reserve happens before the allocation count starts. Push_back stops at capacity, so
  // recording a sample never allocates inside the loop.
  samples.reserve(1 << 20);
  const long before = HeapAllocations();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene.Frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // With UseManualTime only the frame itself is timed; the sample bookkeeping is left out.
    state.SetIterationTime(seconds);
    if (samples.size() < samples.capacity()) samples.push_back(seconds);
  }
  // Allocations are averaged over every iteration, including any after the sample buffer filled.
  state.counters["allocs/frame"] = double(HeapAllocations() - before) / double(state.iterations());
  state.counters["median_us"] = Percentile(samples, 0.5) * 1e6;
  state.counters["p99_us"] = Percentile(samples, 0.99) * 1e6;
  state.counters["sprites"] = double(g_DrawQueue.size());
  g_DrawQueue.clear();
}
BENCHMARK(BM_TalkFrame)->UseManualTime();

// 10,000 objects, each with four timed effects under way and one persistent effect.
void BM_EvaluateObjects(benchmark::State& state) {
  constexpr int kObjects = 10000;
  DrawEffect e;
  e.move(0, 100, 50, 20, 0);
  e.alpha(10, 100, -100, 0);
  e.color(20, 100, -50, 0);
  e.rotate(30, 100, 1.5, 0);
  e.movePersistent(0, 60, 0, 30, 0);
  std::vector<DrawObjectPtr> objects;
  for (int i = 0; i < kObjects; ++i) {
    // A null image and an 8x8 rectangle: only Update is exercised here, and nothing is drawn.
    objects.push_back(MakeImageDrawObject({float(i % 100), float(i / 100)}, nullptr, {0, 0, 8, 8}, 0xFFFFFFFF, false));
    objects.back()->SetDrawEffect(e);
  }
  uint32_t t = 0;
  const long before = HeapAllocations();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // t cycles from 1 through 99 and back to 0, staying inside the 100-frame span of the timed
    // effects.
    t = (t + 1) % 100;
    for (const DrawObjectPtr& object : objects) object->Update(t);
    // ClobberMemory keeps the compiler from dropping the updates' writes as unused.
    benchmark::ClobberMemory();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["allocs/frame"] = double(HeapAllocations() - before) / double(state.iterations());
  // The steady-clock span covers the whole loop, overhead included, spread over iterations *
  // 10,000 updates.
  state.counters["ns/object"] = seconds * 1e9 / (double(state.iterations()) * kObjects);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EvaluateObjects);

// 1,000 glyph objects with their two-effect reveal sets, from pools already warm.
void BM_MakeRevealedGlyphs(benchmark::State& state) {
  constexpr int kGlyphs = 1000;
  std::vector<DrawObjectPtr> glyphs;
  // The reserve here and clear keeping the capacity mean the vector allocates no storage in the
  // measured rounds.
  glyphs.reserve(kGlyphs);
  const auto make = [&] {
    for (int i = 0; i < kGlyphs; ++i) {
      auto glyph = MakeTextDrawObject({float(i), 0}, "\xE3\x81\x82", 3);
      DrawEffect reveal;
      reveal.alpha(0, 0, -255, 0);
      reveal.alpha(uint32_t(i) * 4, 0, 255, 0);
      glyph->SetDrawEffect(reveal);
      glyphs.push_back(std::move(glyph));
    }
    glyphs.clear();
  };
  // One untimed round fills the pools before counting starts, so the counter sees only warm-pool
  // allocations.
  make();
  const long before = HeapAllocations();
  for (auto _ : state) make();
  // The count is per round of 1,000 glyphs, not per glyph.
  state.counters["allocs/1000"] = double(HeapAllocations() - before) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_MakeRevealedGlyphs);

}  // namespace
