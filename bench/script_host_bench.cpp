// The script host's per-frame paths and its set-up: bound calls, one advance of a talk (resume, a yielding
// call, the yield) with the allocations it makes, the state's set-up, and loading a 256 KB script; and the
// worst resume of the talk layer's calls with long strings, against one of the same calls with short ones.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <lua.hpp>

#include <atomic>
#include <filesystem>
#include <string>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/CADVRect.h"
#include "advtalk/script/script_host.h"
#include "bench/alloc_counter.h"
#include "bench/headless_screen.h"
#include "bench/lua_alloc_count.h"
#include "engine/file_mount.h"
#include "kit/dx_log.h"
#include "tests/support/image_fixtures.h"
#include "tests/support/script_files.h"
#include "tests/support/script_probe.h"
#include "tests/support/stdout_capture.h"
#include "tests/support/test_talk_layer.h"

// Lua's yields and errors are C++ throws in this build: the C++ runtime allocates each exception object
// (malloc, not operator new). Counted here by standing in front of the runtime's allocator.
std::atomic<long> exceptionAllocations{0};
extern "C" void* __cxa_allocate_exception(size_t size) noexcept {
  using Real = void* (*)(size_t);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "__cxa_allocate_exception"));
  exceptionAllocations.fetch_add(1, std::memory_order_relaxed);
  return real(size);
}

namespace {

using testsupport::Probe;
using testsupport::WithBom;

// A talk-sized class: 26 methods, as many as the talk layer binds.
struct Wide26 {
  template <int N>
  int M(int v) {
    return v + N;
  }
};
#define QM_METHOD(n) {"m" #n, Method<&Wide26::M<n>>()}
const LuaMethod kWideMethods[] = {
    QM_METHOD(0),  QM_METHOD(1),  QM_METHOD(2),  QM_METHOD(3),  QM_METHOD(4),  QM_METHOD(5),  QM_METHOD(6),
    QM_METHOD(7),  QM_METHOD(8),  QM_METHOD(9),  QM_METHOD(10), QM_METHOD(11), QM_METHOD(12), QM_METHOD(13),
    QM_METHOD(14), QM_METHOD(15), QM_METHOD(16), QM_METHOD(17), QM_METHOD(18), QM_METHOD(19), QM_METHOD(20),
    QM_METHOD(21), QM_METHOD(22), QM_METHOD(23), QM_METHOD(24), QM_METHOD(25)};
#undef QM_METHOD
const LuaClass kWideClass = {"Wide26", LuaType<Wide26>(), nullptr, {}, kWideMethods, {}};

// A host over a folder with empty library scripts, the value classes and the probe.
struct Host {
  testsupport::ScriptFiles files;
  Probe probe;
  Wide26 wide;
  ScriptHost host;

  Host() {
    files.Add(ScriptHost::kLibraryScript, WithBom(""));
    files.Add(ScriptHost::kCharacterScript, WithBom(""));
    files.Add("talk/wait.lua", WithBom("while true do testProbe:wait() end"));
  }
  bool Init() {
    return host.Init(
        [this](lua_State* L) {
          RegisterTalkValueTypes(L);
          testsupport::RegisterProbe(L, &probe);
          RegisterLuaClass(L, kWideClass);
          SetLuaGlobal(L, "wideProbe", &wide);
        },
        {});
  }
};

constexpr int kCallsPerLoop = 1000;

// Runs `call` kCallsPerLoop times inside one Lua loop per iteration; the counter is the time of one call.
void RunCallLoop(benchmark::State& state, const char* call) {
  Host h;
  if (!h.Init()) return state.SkipWithError("set-up failed");
  lua_State* L = h.host.State();
  const std::string code = std::string("local p = testProbe return function() for i = 1, ") +
                           std::to_string(kCallsPerLoop) + " do " + call + " end end";
  luaL_loadstring(L, code.c_str());
  lua_call(L, 0, 1);
  for (auto _ : state) {
    lua_pushvalue(L, -1);
    lua_call(L, 0, 0);
  }
  state.counters["per_call"] =
      benchmark::Counter(kCallsPerLoop, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BoundCallThreeInts(benchmark::State& state) { RunCallLoop(state, "p:sum3(1, 2, 3)"); }
BENCHMARK(BM_BoundCallThreeInts);

void BM_BoundCallTwoStrings(benchmark::State& state) { RunCallLoop(state, "p:concat2('abc', 'defgh')"); }
BENCHMARK(BM_BoundCallTwoStrings);

// One advance of a talk: resume a scenario waiting in a loop of yielding calls.
void BM_AdvanceTalk(benchmark::State& state) {
  Host h;
  if (!h.Init() || !h.host.Start("talk/wait.lua")) return state.SkipWithError("set-up failed");
  lua_State* L = h.host.State();
  LuaAllocCount luaAllocs;
  luaAllocs.real = lua_getallocf(L, &luaAllocs.ud);
  lua_setallocf(L, CountingAlloc, &luaAllocs);
  for (int i = 0; i < 100; ++i) h.host.Resume();  // warm-up
  lua_gc(L, LUA_GCCOLLECT, 0);
  const long newBefore = HeapAllocations();
  const long luaBefore = luaAllocs.calls;
  const long exceptionsBefore = exceptionAllocations.load();
  for (auto _ : state) {
    if (h.host.Resume() != ScriptHost::ResumeResult::kYielded) return state.SkipWithError("the talk ended");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["new_per_advance"] = static_cast<double>(HeapAllocations() - newBefore) / n;
  state.counters["lua_allocs_per_advance"] = static_cast<double>(luaAllocs.calls - luaBefore) / n;
  state.counters["exception_mallocs_per_advance"] = static_cast<double>(exceptionAllocations - exceptionsBefore) / n;
  lua_setallocf(L, luaAllocs.real, luaAllocs.ud);
}
BENCHMARK(BM_AdvanceTalk);

void BM_SetUpWithValueClassesAnd26Methods(benchmark::State& state) {
  Host h;
  for (auto _ : state) {
    if (!h.Init()) return state.SkipWithError("set-up failed");
  }
}
BENCHMARK(BM_SetUpWithValueClassesAnd26Methods)->Unit(benchmark::kMicrosecond);

// A 256 KB script, loose (argument 0) or from a mounted archive (1).
void BM_LoadScriptFile256K(benchmark::State& state) {
  std::string text = "local t = {}\n";
  while (text.size() < (256u << 10) - 64) text += "t[#t + 1] = { x = 1.5, name = 'abcdefghijklmnop' }\n";
  testsupport::ScriptFiles files(state.range(0) == 1);
  files.Add("talk/big.lua", WithBom(text));
  files.Publish();
  lua_State* L = luaL_newstate();
  for (auto _ : state) {
    if (LoadScriptFile(L, "talk/big.lua") != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_close(L);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size() + 3));
}
BENCHMARK(BM_LoadScriptFile256K)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A talk that spends each resume's whole work budget on one call of the talk layer with the same strings,
// under pcall so that a refused call does not end the resume; the log is written to a file, as the game's is.
// The strings are globals set before the talk starts, so making them costs the script nothing. Arg 0:
// regChara of a missing character with short strings (the reference); 1: regChara with a 58 KiB name and
// a 58 KiB folder; 2: the same with a short folder; 3: the same with a folder whose paths are just inside
// the path bound, spelt with a ".." after every other part (resolved away before any lookup); 4:
// CreateImage of a 58 KiB path; 5: CreateImage of a missing path like arg 3's folder; 6: CreateImage of a
// new picture file of 1 MiB each call, whose bytes read are charged. calls_per_resume is how many calls the
// budget allowed.
struct HostileTalk {
  const char* label;
  const char* call;  // pcall's arguments: the call, its object, its arguments
  std::string a, b;
};

// Starts the talk before each timed iteration and resumes it once in it; the calls made in all, or -1 when
// a resume did not end at the budget.
int64_t ResumeToTheBudget(benchmark::State& state, ScriptHost& host, BasicADVLayer& layer) {
  int64_t calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    layer.ReleaseImages();
    const bool started = host.Start("talk/hostile.lua");
    state.ResumeTiming();
    if (!started || host.Resume() != ScriptHost::ResumeResult::kFailed) return -1;
    lua_getglobal(host.State(), "n");
    calls += lua_tointeger(host.State(), -1);
    lua_pop(host.State(), 1);
  }
  return calls;
}

void BM_LongStringCallResume(benchmark::State& state) {
  const std::string longText(58u << 10, 'x');
  std::string inBound = "talk";
  // Its longest built path, inBound + "/old_setting.xml", stays within the units the file layer opens.
  while (inBound.size() + 15 <= kMaxFilePathUnits - 16) inBound += "/CHARA/../chara";
  const HostileTalk cases[] = {
      {"regChara short", "adv.regChara, adv, a, b, ''", "Nobody", "talk/chara/nobody"},
      {"regChara 58 KiB", "adv.regChara, adv, a, b, ''", longText, longText},
      {"regChara 58 KiB name", "adv.regChara, adv, a, b, ''", longText, "talk/chara/nobody"},
      {"regChara 58 KiB name, 4 KiB folder", "adv.regChara, adv, a, b, ''", longText, inBound},
      {"CreateImage 58 KiB", "adv.CreateImage, adv, a", longText, ""},
      {"CreateImage near the bound", "adv.CreateImage, adv, a", inBound + "/x.png", ""},
      {"CreateImage of new 1 MiB pictures", "adv.CreateImage, adv, a .. n .. '.png'", "talk/p", ""},
  };
  const HostileTalk& c = cases[state.range(0)];
  StartHeadlessScreen();
  {
    testsupport::ScriptFiles files;
    files.Add(ScriptHost::kLibraryScript, WithBom(""));
    files.Add(ScriptHost::kCharacterScript, WithBom(""));
    files.Add("talk/chara/readme.txt", "a folder for the case-blind search to find");
    std::vector<uint8_t> picture = fixtures::FlatRgbaPng(4, 4, 200);
    picture.resize(picture.size() + (1u << 20));
    for (int i = 1; i <= 4; ++i) {
      files.Add("talk/p" + std::to_string(i) + ".png", std::string(picture.begin(), picture.end()));
    }
    files.Add("talk/hostile.lua", WithBom(std::string("local adv = g_ADVObject n = 0\n"
                                                      "while true do n = n + 1 pcall(") + c.call + ") end"));
    DxSetLogFolder(files.Folder().WidePath().c_str());
    testsupport::TestTalkLayer layer;
    layer.layout->record = false;
    ScriptHost& host = layer.GetHost();
    const bool ready =
        layer.Setup() && host.SetGlobalString("a", c.a.c_str()) && host.SetGlobalString("b", c.b.c_str());
    testsupport::StdoutCapture reports;  // each resume's budget report
    const int64_t calls = ready ? ResumeToTheBudget(state, host, layer) : -1;
    reports.Text();
    if (calls < 0) {
      state.SkipWithError(ready ? "the talk did not run to its budget" : "set-up failed");
    } else {
      state.counters["calls_per_resume"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
      state.SetLabel(c.label);
    }
    host.Close();
    layer.GetDrawList()->Clear();
    layer.ReleaseImages();
    DxSetLogFolder(nullptr);
  }
  DxShutdown();
}
BENCHMARK(BM_LongStringCallResume)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace
