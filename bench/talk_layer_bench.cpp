// The talk layer's per-frame paths: an update while a revealed message waits among 200 listed objects, a
// frame that resumes the script into a message through the message core, and skip to the end of a
// 2,000-message script. Allocations are counted from operator new and from the script state's allocator.
#include <benchmark/benchmark.h>

#include <string>

#include "advtalk/draw/ADVDrawList.h"
#include "bench/alloc_counter.h"
#include "bench/lua_alloc_count.h"
#include "tests/support/script_files.h"
#include "tests/support/test_talk_layer.h"

namespace {

// A set-up talk layer over the recording layout (recording off) with alpha placed, and the scenario.
struct Talk {
  testsupport::ScriptFiles files;
  testsupport::TestTalkLayer layer;
  testsupport::TalkFrameDriver driver{layer};
  LuaAllocCount luaAllocs;

  explicit Talk(const std::string& scenario) {
    files.Add(ScriptHost::kLibraryScript, testsupport::WithBom(""));
    files.Add(ScriptHost::kCharacterScript, testsupport::WithBom(""));
    files.Add("talk/s.lua", testsupport::WithBom(scenario));
    layer.layout->record = false;
  }
  bool SetUp() {
    if (!layer.Setup()) return false;
    stCharaInfo alpha;
    alpha.name = "alpha";
    alpha.displayName = "<tume>Alpha</tume>";
    layer.StoreCharaInfo(alpha);
    layer.active("alpha", 0, std::nullopt);
    lua_State* L = layer.GetHost().State();
    luaAllocs.real = lua_getallocf(L, &luaAllocs.ud);
    lua_setallocf(L, CountingAlloc, &luaAllocs);
    layer.RequestScenario("talk/s.lua");
    return true;
  }
  ~Talk() {
    if (lua_State* L = layer.GetHost().State()) lua_setallocf(L, luaAllocs.real, luaAllocs.ud);
  }
};

// Counts both allocators over the measured loop.
class AllocationWindow {
 public:
  explicit AllocationWindow(const LuaAllocCount& lua) : lua_(lua), news_(HeapAllocations()), luas_(lua.calls) {}
  void Report(benchmark::State& state, const char* prefix) const {
    const double n = static_cast<double>(state.iterations());
    const std::string name = prefix;
    state.counters[name + "new_per_frame"] = static_cast<double>(HeapAllocations() - news_) / n;
    state.counters[name + "lua_allocs_per_frame"] = static_cast<double>(lua_.calls - luas_) / n;
  }

 private:
  const LuaAllocCount& lua_;
  long news_;
  long luas_;
};

void BM_WaitingFrameWith200Objects(benchmark::State& state) {
  Talk talk("g_ADVObject:messageNoName('waiting', nil) g_ADVObject:playSE(1)");
  if (!talk.SetUp()) return state.SkipWithError("set-up failed");
  for (int i = 0; i < 199; ++i) {
    talk.layer.GetDrawList()->Add(5 + i % 8, std::make_shared<testsupport::RevealTestObject>(0));
  }
  for (int i = 0; i < 100; ++i) talk.driver.Frame();  // warm-up: the start, the message shown
  if (talk.layer.GetDrawList()->Size() != 200) return state.SkipWithError("not 200 objects listed");
  const AllocationWindow window(talk.luaAllocs);
  for (auto _ : state) talk.layer.Update();
  window.Report(state, "");
}
BENCHMARK(BM_WaitingFrameWith200Objects);

// Auto mode with messages that are ready at once: every frame resumes the script into the next message.
void BM_FrameResumingIntoMessage(benchmark::State& state) {
  Talk talk("while true do g_ADVObject:message('alpha', 'A line of <tume>talk</tume> text.', nil) end");
  if (!talk.SetUp()) return state.SkipWithError("set-up failed");
  talk.layer.GetSetting().AutoFlag = true;
  for (int i = 0; i < 100; ++i) talk.layer.Update();
  const AllocationWindow window(talk.luaAllocs);
  for (auto _ : state) talk.layer.Update();
  window.Report(state, "");
  state.counters["log_entries"] = static_cast<double>(talk.layer.GetLog().Count());
}
BENCHMARK(BM_FrameResumingIntoMessage)->Unit(benchmark::kMicrosecond);

void BM_SkipToEnd2000Messages(benchmark::State& state) {
  Talk talk("for i = 1, 2000 do g_ADVObject:message('alpha', 'line', nil) end");
  if (!talk.SetUp()) return state.SkipWithError("set-up failed");
  for (auto _ : state) {
    state.PauseTiming();
    talk.layer.Reset();
    talk.layer.active("alpha", 0, std::nullopt);
    talk.layer.RequestScenario("talk/s.lua");
    talk.driver.Frame();
    talk.driver.Frame();
    state.ResumeTiming();
    talk.driver.Frame({kTalkSkipToEnd});
    if (!talk.layer.IsFinished()) return state.SkipWithError("the talk did not end");
  }
}
BENCHMARK(BM_SkipToEnd2000Messages)->Unit(benchmark::kMillisecond);

}  // namespace
