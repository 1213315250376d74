// Per-frame costs of the talk screen: one frame of a full screen while a 150-character message reveals
// (step pass, ADVDrawList::Draw, sort and headless execution) with its heap allocations per frame after
// warm-up; RefreshBacklog over three 100-character rows with its allocations per call; the talk buttons'
// update over a full set of bindings.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/layer/InputFunctionLayer.h"
#include "alloc_counter.h"
#include "bench/headless_screen.h"
#include "engine/draw_queue.h"
#include "engine/input.h"
#include "gameflow/key_map.h"
#include "kit/testing/headless.h"
#include "kit/testing/input.h"
#include "tests/support/screen_talk_layer.h"

namespace {

// The demo fonts, the layout's demo images and the demo characters Varnette and Ottilie, from a scratch copy
// of the generated data folder's talk and background folders (images and scripts are looked up from the
// current directory) with a library script that does nothing, so regData.lua registers the characters.
class Screen {
 public:
  Screen() {
    StartHeadlessScreen();
    const std::filesystem::path data = QUILLMOOR_GAME_DATA;
    MakeScratchFolder(data);
    auto font = std::make_shared<FontPhysicalLayer>();
    if (!testsupport::LoadGameFonts(*font, data.string()))
      std::fprintf(stderr, "talk screen bench: the demo fonts did not load; glyphs are not queued\n");
    layer = std::make_unique<testsupport::ScreenTalkLayer>(font);
    if (!layer->SetUpAsGame()) std::fprintf(stderr, "talk screen bench: the talk scripts did not load\n");
  }
  ~Screen() {
    layer.reset();
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(scratch_, ignored);
  }

  // Background 4, a lit speaker with her plate, a dimmed mirrored one, the auto indicator and a message of
  // `length` characters starting to reveal.
  void ShowTalk(int length) {
    layer->Reset();
    MoskADVDrawLayer& layout = *layer->layout;
    layout.OnScriptStart();
    layout.ShowBackground(4);
    layer->setMirror(2, true);
    layer->inactive("Ottilie", 2, 0);
    layer->active("Varnette", 0, 0);
    layout.ShowAutoIndicator(true);
    std::string text;
    for (int i = 0; i < length; ++i) text += i % 40 == 39 ? '\n' : char('a' + i % 26);
    layout.ShowMessage(0, text, 0, 0);
  }

  void Frame() {
    layer->GetDrawList()->StepObjects(false);
    layer->Draw();
    SortDrawQueue();
    ExecuteDrawQueue();
    g_DrawQueue.clear();
  }

  std::unique_ptr<testsupport::ScreenTalkLayer> layer;

 private:
  void MakeScratchFolder(const std::filesystem::path& data) {
    namespace fs = std::filesystem;
    scratch_ = fs::temp_directory_path() / ("quillmoor_talk_bench_" + std::to_string(getpid()));
    fs::create_directories(scratch_ / "img");
    fs::copy(data / "talk", scratch_ / "talk", fs::copy_options::recursive);
    fs::copy(data / "img" / "bg", scratch_ / "img" / "bg", fs::copy_options::recursive);
    std::ofstream(scratch_ / "talk" / "script" / "lib.lua") << "\xEF\xBB\xBF";
    fs::current_path(scratch_);
  }
  std::filesystem::path scratch_;
};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

void BM_TalkScreenFrame(benchmark::State& state) {
  Screen& screen = TheScreen();
  screen.ShowTalk(150);
  for (int i = 0; i < 30; ++i) screen.Frame();  // warm-up: pools, queue and list capacity
  long frames = 0;
  const long before = HeapAllocations();
  for (auto _ : state) {
    screen.Frame();
    ++frames;
    // Keep the message revealing rather than standing finished.
    if (frames % 150 == 0) {
      state.PauseTiming();
      const long paused = HeapAllocations();
      screen.ShowTalk(150);
      for (int i = 0; i < 30; ++i) screen.Frame();
      heapAllocations -= HeapAllocations() - paused;
      state.ResumeTiming();
    }
  }
  state.counters["allocs/frame"] = double(HeapAllocations() - before) / double(frames);
}
BENCHMARK(BM_TalkScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_RefreshBacklog(benchmark::State& state) {
  Screen& screen = TheScreen();
  screen.layer->Reset();
  for (int i = 0; i < 3; ++i) {
    std::string text;
    for (int c = 0; c < 100; ++c) text += char('a' + (c + i) % 26);
    screen.layer->Log().Append("Varnette", "Varnette", text);
  }
  MoskADVDrawLayer& layout = *screen.layer->layout;
  layout.OpenBacklog();
  layout.RefreshBacklog();
  long calls = 0;
  const long before = HeapAllocations();
  for (auto _ : state) {
    layout.RefreshBacklog();
    ++calls;
  }
  state.counters["allocs/call"] = double(HeapAllocations() - before) / double(calls);
  layout.CloseBacklog();
}
BENCHMARK(BM_RefreshBacklog)->Unit(benchmark::kMicrosecond);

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
