// Per-frame costs of the talk screen: the talk buttons' update over a full set of bindings.
#include <benchmark/benchmark.h>

#include "advtalk/InputFunctionLayer.h"
#include "alloc_counter.h"
#include "engine/input.h"
#include "gameflow/key_map.h"
#include "kit/testing/headless.h"
#include "kit/testing/input.h"

namespace {

// Bindings shaped like the game's: a key and a pad button for most buttons, extra keys for some, an alias.
void BindLikeTheGame(InputFunctionLayer& layer) {
  const int kKeys[] = {0xC8, 0xD0, 0xCD, 0xCB, 0x2C, 0x2D, 0x2D, 0x1E, 0x1F, 0, 0x20, 0xC8, 0};
  for (int button = 0; button < kTalkButtonCount; ++button) {
    layer.AddKeyCode(button, kKeys[button]);
    if (button >= 4 && button != 9 && button < 11) layer.AddPadCode(button, button - 4);
  }
  layer.AddKeyCode(6, 0x17);
  layer.AddKeyCode(7, 0x1D);
  layer.AddKeyCode(7, 0x9D);
  layer.AddKeyCode(8, 0x01);
  layer.AddKeyCode(10, 0x39);
  layer.AddAlias(11, 0);
  layer.SetRepeat(7, 5, 5);
}

void BM_TalkButtonsUpdate(benchmark::State& state) {
  kit::testing::EnableHeadless();
  kit::testing::ResetInput();
  ResetInputState();
  ResetKeyMapState();
  int pad = kit::testing::ConnectPad();
  kit::testing::SetPadButton(pad, 1, true);
  InitInput();
  g_PlayerPadNo[0] = 0;
  g_PlayerKeyboard[0] = 1;
  UpdateInput();
  SampleInput();
  auto layer = MakeInputFunctionLayer();
  BindLikeTheGame(*layer);
  int frame = 0;
  long allocationsBefore = HeapAllocations();
  for (auto _ : state) {
    g_KeyState[0x2C] = (++frame & 8) ? 0x80 : 0;  // decide goes down and up; the pad button stays held
    layer->Update();
    benchmark::DoNotOptimize(layer->GetState(4));
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(HeapAllocations() - allocationsBefore) / state.iterations());
  kit::testing::ResetInput();
}
BENCHMARK(BM_TalkButtonsUpdate);

}  // namespace
