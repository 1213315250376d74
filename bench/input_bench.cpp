// The per-frame input path: reading four pads and the keyboard into the players' words, then sampling.
#include <benchmark/benchmark.h>

#include "engine/input.h"
#include "gameflow/key_map.h"
#include "kit/testing/headless.h"
#include "kit/testing/input.h"

namespace {

void BM_UpdateAndSampleInput(benchmark::State& state) {
  kit::testing::EnableHeadless();
  kit::testing::ResetInput();
  ResetInputState();
  ResetKeyMapState();
  for (int i = 0; i < 4; ++i) {
    int pad = kit::testing::ConnectPad();
    kit::testing::SetPadAxes(pad, 700, -700);
    kit::testing::SetPadHat(pad, 4500);
    kit::testing::SetPadButton(pad, 1, true);
  }
  InitInput();
  for (int player = 0; player < 4; ++player) {
    g_PlayerPadNo[player] = static_cast<uint8_t>(player);
    g_PlayerKeyboard[player] = 1;
  }
  kit::testing::SetKeyDown(0x2C, true);
  int frame = 0;
  for (auto _ : state) {
    kit::testing::SetKeyDown(0xCB, (++frame & 8) != 0);  // a key that goes down and up
    UpdateInput();
    SampleInput();
    benchmark::DoNotOptimize(g_ButtonWords);
  }
  kit::testing::ResetInput();
}
BENCHMARK(BM_UpdateAndSampleInput);

}  // namespace
