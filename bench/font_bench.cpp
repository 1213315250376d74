// Drawing (queueing) and measuring 10,000 glyphs with a bitmap font; counts heap allocations per frame
// after warm-up (a global operator new counter).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/CFontSprite2D.h"
#include "engine/draw_queue.h"

namespace {

// Appends the low `bytes` bytes of v, least significant first; Put(out, 0x0102, 2) appends 0x02
// then 0x01.
void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A font of ASCII and hiragana, every glyph 20x26 on sheet 0; the sheet holds a stand-in handle, so glyphs
// are queued but never drawn.
class BenchFont : public Tarvo::CFontSprite2D {
 public:
  // The in-memory table is a header followed by one record for each of the 180 codes (94 ASCII, 86
  // hiragana): the code, four single bytes, and four 16-bit values ending in 20 and 26.
  BenchFont() {
    std::vector<uint32_t> codes;
    for (uint32_t c = 0x21; c < 0x7F; ++c) codes.push_back(c);
    for (uint32_t c = 0x3041; c < 0x3097; ++c) codes.push_back(c);
    std::vector<uint8_t> table;
    Put(table, 0x0057464C, 4);
    table.push_back(26);
    table.push_back(1);
    Put(table, 0, 4);
    Put(table, uint32_t(codes.size()), 4);
    for (uint32_t c : codes) {
      Put(table, c, 4);
      table.insert(table.end(), {0, 1, 20, 0});
      Put(table, 0, 2); Put(table, 0, 2); Put(table, 20, 2); Put(table, 26, 2);
    }
    CreateSheetTableFromMemory(u"bench.lfw", table.data(), table.size(), nullptr);
    sheets_[0].Handles = {930000};
  }
};

std::u16string BenchText() {
  std::u16string line;
  // Every third character is hiragana, 0x3042 + i % 80; the highest is 0x3042 + 19 = 0x3055,
  // inside the font's range, so each character has a glyph. The rest cycle through 'A' to 'Z'.
  for (int i = 0; i < 100; ++i) line += char16_t(i % 3 == 0 ? 0x3042 + i % 80 : u'A' + i % 26);
  std::u16string text;
  // 100 lines of 100 characters, each line followed by a newline.
  for (int i = 0; i < 100; ++i) text += line + u'\n';
  return text;  // 10,000 glyphs
}

void BM_DrawGlyphs(benchmark::State& state) {
  BenchFont font;
  const std::u16string text = BenchText();
  g_DrawQueue.clear();
  // One draw before counting grows the queue to size, so later frames should not allocate.
  font.DrawString(text.c_str(), 0, 0, 0x8000, 0xFFFFFFFF);
  const long before = HeapAllocations();
  for (auto _ : state) {
    // Clearing each iteration keeps the queue from growing without bound; the two draws queue
    // 20,000 glyphs, which matches SetItemsProcessed.
    g_DrawQueue.clear();
    font.DrawString(text.c_str(), 0, 0, 0x8000, 0xFFFFFFFF);
    font.DrawStringProportional(text.c_str(), 0, 0, 0x8000, 0xFFFFFFFF);
  }
  state.counters["allocs/frame"] = double(HeapAllocations() - before) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * 20000);
  g_DrawQueue.clear();
}
BENCHMARK(BM_DrawGlyphs);

void BM_MeasureGlyphs(benchmark::State& state) {
  BenchFont font;
  const std::u16string text = BenchText();
  const long before = HeapAllocations();
  for (auto _ : state) {
    int x = 0, y = 0;
    // x and y restart at zero each iteration, and the proportional measure writes into the same
    // two variables.
    font.MeasureString(&x, &y, text.c_str(), 0, 0);
    font.MeasureStringProportional(&x, &y, text.c_str(), 0, 0);
    benchmark::DoNotOptimize(x + y);
  }
  state.counters["allocs/frame"] = double(HeapAllocations() - before) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_MeasureGlyphs);

}  // namespace
