// Runs arbitrary bytes as a talk scenario. The first byte chooses how the file is stored: 0 with the
// byte-order mark added, 1 as it stands (refused for its missing mark unless it carries one), 2 as the
// precompiled name beside it (loaded unchanged). A fresh host per input with the value classes, eDir and the
// probe, a 32 MiB allocation cap and 100,000 instructions per resume; the scenario is started and resumed up
// to 64 times. Precompiled chunks are trusted content (the runtime does not verify them), so inputs starting
// with their signature are skipped and scripts may load text only; dofile is removed, and loadfile reaches
// only names below talk/ of the scenario folder, served by a folder mount (a script could name any file, a
// FIFO included), at most kMaxLoads times per input: each load parses a file, work the instruction budget
// does not count, so a script loading and running itself would otherwise recurse for many seconds. The
// working directory stays the fuzzer's, where it writes its findings.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "advtalk/CADVRect_lua.h"
#include "advtalk/script_host.h"
#include "engine/file_mount.h"
#include "kit/dx_log.h"
#include "tests/support/script_probe.h"

namespace {

constexpr size_t kAllocationCap = 32u << 20;
constexpr int kInstructionsPerResume = 100000;
constexpr int kMaxResumes = 64;
constexpr int kMaxLoads = 64;
constexpr char kScenario[] = "talk/s.lua";

// The process's state: one scenario folder and probe for every input, a load count per input.
struct FuzzState {
  std::string dir;
  testsupport::Probe* probe = nullptr;
  int loads = 0;
};

FuzzState state;

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream file(state.dir + "/" + name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int FolderLoadFile(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (std::strncmp(name, "talk/", 5) != 0 || std::strstr(name, "..") || std::strpbrk(name, ":\\")) {
    lua_pushnil(L);
    lua_pushstring(L, "outside the scenario folder");
    return 2;
  }
  if (++state.loads > kMaxLoads) {
    lua_pushnil(L);
    lua_pushstring(L, "too many loads");
    return 2;
  }
  return LuaLoadFile(L);
}

// The base library's load with its mode forced to text. Upvalue: the original load.
int TextLoad(lua_State* L) {
  if (lua_gettop(L) < 3) lua_settop(L, 3);
  lua_pushstring(L, "t");
  lua_replace(L, 3);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

int Silent(lua_State*) { return 0; }

void RegisterForFuzzing(lua_State* L) {
  RegisterTalkValueTypes(L);
  testsupport::RegisterProbe(L, state.probe);
  lua_pushnil(L);
  lua_setglobal(L, "dofile");
  lua_register(L, "loadfile", FolderLoadFile);
  lua_register(L, "print", Silent);
  lua_getglobal(L, "load");
  lua_pushcclosure(L, TextLoad, 1);
  lua_setglobal(L, "load");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  DxSetLogEnabled(0);
  // Reports go to standard output; the fuzzer's own output is on standard error.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  std::string pattern = (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm") : std::string("/tmp")) +
                        "/script-fuzz-XXXXXX";
  state.dir = mkdtemp(pattern.data()) ? pattern : std::string();
  if (state.dir.empty()) return 0;
  std::filesystem::create_directories(state.dir + "/talk/script");
  WriteFile("talk/script/lib.lua", "\xEF\xBB\xBF" "function helper(n) return n end");
  WriteFile("talk/script/regData.lua", "\xEF\xBB\xBF");
  ResetFileMountState();
  SetMountSlot(0, std::u16string(state.dir.begin(), state.dir.end()).c_str(), u"");
  MountSlot(0);
  state.probe = new testsupport::Probe();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(state.dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || state.dir.empty()) return 0;
  const int mode = data[0] % 3;
  const std::string script(reinterpret_cast<const char*>(data + 1), size - 1);
  if (!script.empty() && script[0] == '\x1B') return 0;
  std::remove((state.dir + "/talk/s.lua").c_str());
  std::remove((state.dir + "/talk/s.bin").c_str());
  if (mode == 0) WriteFile("talk/s.lua", "\xEF\xBB\xBF" + script);
  if (mode == 1) WriteFile("talk/s.lua", script);
  if (mode == 2) WriteFile("talk/s.bin", script);

  state.loads = 0;
  ScriptHost host;
  host.SetLimits({kAllocationCap, kInstructionsPerResume});
  if (!host.Init(RegisterForFuzzing, {})) return 0;
  if (!host.Start(kScenario)) return 0;
  for (int i = 0; i < kMaxResumes && host.Resume() == ScriptHost::ResumeResult::kYielded; ++i) {
  }
  return 0;
}
