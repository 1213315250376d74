// The message layout with the demo fonts: parse + Build of a full message window, the per-frame reveal
// (step, draw, sort), and escape removal at two sizes (the ratio of their times shows the cost is linear).
// Heap allocations are counted by a global operator new.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/draw/stMessageWindowSetting.h"
#include "advtalk/markup/MessageParser.h"
#include "advtalk/markup/message_tags.h"
#include "bench/alloc_counter.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/draw_queue.h"
#include "engine/encoding.h"

namespace {

const CADVRect kWrap(320, 520, 655, 160);

// The talk manager's fonts and settings.
struct Talk {
  Talk() {
    font = std::make_shared<FontPhysicalLayer>();
    const std::string data = QUILLMOOR_GAME_DATA;
    fontsLoaded = font->RegisterFont(AsciiToWide(data + "/font.lfw").c_str(), 26) &&
                  font->RegisterFont(AsciiToWide(data + "/font_rubi.lfw").c_str(), 12);
    font->SelectFont(26, 0);
    list = std::make_unique<ADVDrawList>(std::make_shared<DrawPhysicalLayer>(), font);
    SetGameMessageWindowValues(setting);
  }
  std::shared_ptr<SentStringDrawObject> Build(const std::string& text) {
    MessageStructureList nodes;
    MessageParser(text).ParseAll(nodes);
    auto sentence = MakeSentStringDrawObject(CADVPoint(318, 504), &setting);
    CADVRect out;
    sentence->Build(nodes, *list, setting.TextColor, 0, &kWrap, out);
    return sentence;
  }
  std::shared_ptr<FontPhysicalLayer> font;
  std::unique_ptr<ADVDrawList> list;
  stMessageWindowSetting setting;
  bool fontsLoaded = false;
};

// Three wrapped lines of about 75 characters: two readings, a red run, a proportional run and an icon.
std::string FullMessage() {
  std::string text = "<rubi:もじ>文字</rubi>の<rubi:みほん>見本</rubi>です。";
  for (int i = 0; i < 20; ++i) text += "あいうえお";
  text += "<red>赤い文字</red>と<tume>Ottilie</tume>と<icon:star/>、";
  for (int i = 0; i < 6; ++i) text += "かきくけこ";
  return text;
}

void BM_ParseAndBuildMessage(benchmark::State& state) {
  Talk talk;
  if (!talk.fontsLoaded) return state.SkipWithError("demo fonts not found; build the game data first");
  const std::string text = FullMessage();
  talk.Build(text);  // warms the pools
  long allocations = 0;
  for (auto _ : state) {
    const long before = HeapAllocations();
    benchmark::DoNotOptimize(talk.Build(text));
    allocations += HeapAllocations() - before;
  }
  state.counters["heap_allocs_per_message"] = double(allocations) / double(state.iterations());
  state.counters["objects"] = double(talk.Build(text)->Children().size());
}
BENCHMARK(BM_ParseAndBuildMessage);

// Frames from 0 until 60 frames after the last character shows; each is a step, a draw and a sort.
void BM_RevealFrame(benchmark::State& state) {
  Talk talk;
  if (!talk.fontsLoaded) return state.SkipWithError("demo fonts not found; build the game data first");
  const std::string text = FullMessage();
  auto sentence = talk.Build(text);
  const int frames = sentence->GetRevealCountdown() - talk.setting.AutoWait + 60;
  talk.list->Add(0, sentence);
  auto runFrames = [&] {
    for (int frame = 0; frame < frames; ++frame) {
      talk.list->StepObjects(false);
      talk.list->Draw();
      SortDrawQueue();
      g_DrawQueue.clear();
    }
  };
  // Each pass reveals a fresh sentence, built before timing.
  auto fresh = [&] {
    talk.list->Clear();
    sentence = talk.Build(text);
    talk.list->Add(0, sentence);
  };
  runFrames();  // warm-up: the sprite queue and sort scratch reach their size
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fresh();
    state.ResumeTiming();
    const long before = HeapAllocations();
    runFrames();
    allocations += HeapAllocations() - before;
  }
  state.SetItemsProcessed(state.iterations() * frames);
  state.counters["frames"] = frames;
  state.counters["heap_allocs_per_frame"] = double(allocations) / double(state.iterations() * frames);
  if (allocations != 0) state.SkipWithError("the reveal allocated after warm-up");
}
BENCHMARK(BM_RevealFrame)->Unit(benchmark::kMicrosecond);

// Text of `bytes` bytes with one escaped "<" in every four bytes.
void BM_ParseEscapes(benchmark::State& state) {
  std::string text;
  while (text.size() < size_t(state.range(0))) text += "ab\\<";
  for (auto _ : state) {
    MessageStructureList nodes;
    MessageParser(text).ParseAll(nodes);
    benchmark::DoNotOptimize(nodes);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
  state.counters["escapes"] = double(text.size() / 4);
}
BENCHMARK(BM_ParseEscapes)->Arg(1000)->Arg(4000);

}  // namespace
