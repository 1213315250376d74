// What the script fuzz targets share: a scenario folder with library scripts, mounted as the game mounts its
// data; the scenario written the way the input's first byte chooses; and a sandbox for the script's own
// loaders. Precompiled chunks are trusted content (the runtime does not verify them), so scripts may load
// text only, an input starting with their signature is skipped, and dofile is removed. loadfile reaches only
// names below talk/ of the folder (a script could name any file, a FIFO included), at most kMaxLoads times
// per input: each load parses a file, work the instruction budget does not count, so a script loading and
// running itself would otherwise recurse for many seconds.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "advtalk/lua_binder.h"
#include "advtalk/script_host.h"
#include "engine/file_mount.h"
#include "kit/dx_log.h"

namespace script_fuzz {

constexpr size_t kAllocationCap = 32u << 20;
constexpr int kInstructionsPerResume = 100000;
constexpr int kMaxLoads = 64;
constexpr char kScenario[] = "talk/s.lua";

inline std::string scenarioDir;
inline int loadCount = 0;

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream file(scenarioDir + "/" + name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline int FolderLoadFile(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (std::strncmp(name, "talk/", 5) != 0 || std::strstr(name, "..") || std::strpbrk(name, ":\\")) {
    lua_pushnil(L);
    lua_pushstring(L, "outside the scenario folder");
    return 2;
  }
  if (++loadCount > kMaxLoads) {
    lua_pushnil(L);
    lua_pushstring(L, "too many loads");
    return 2;
  }
  return LuaLoadFile(L);
}

// The base library's load with its mode forced to text. Upvalue: the original load.
inline int TextLoad(lua_State* L) {
  if (lua_gettop(L) < 3) lua_settop(L, 3);
  lua_pushstring(L, "t");
  lua_replace(L, 3);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

inline int Silent(lua_State*) { return 0; }

// Replaces dofile, loadfile, load and print of the state.
inline void SandboxScripts(lua_State* L) {
  lua_pushnil(L);
  lua_setglobal(L, "dofile");
  lua_register(L, "loadfile", FolderLoadFile);
  lua_register(L, "print", Silent);
  lua_getglobal(L, "load");
  lua_pushcclosure(L, TextLoad, 1);
  lua_setglobal(L, "load");
}

// Makes and mounts the scenario folder with its library scripts; reports go to /dev/null. False on failure.
inline bool MakeScenarioFolder(const char* prefix) {
  DxSetLogEnabled(0);
  // Reports go to standard output; the fuzzer's own output is on standard error.
  if (!std::freopen("/dev/null", "w", stdout)) return false;
  std::string pattern = (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm") : std::string("/tmp")) +
                        "/" + prefix + "-XXXXXX";
  scenarioDir = mkdtemp(pattern.data()) ? pattern : std::string();
  if (scenarioDir.empty()) return false;
  std::filesystem::create_directories(scenarioDir + "/talk/script");
  WriteFile("talk/script/lib.lua", "\xEF\xBB\xBF" "function helper(n) return n end");
  WriteFile("talk/script/regData.lua", "\xEF\xBB\xBF");
  ResetFileMountState();
  SetMountSlot(0, std::u16string(scenarioDir.begin(), scenarioDir.end()).c_str(), u"");
  MountSlot(0);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(scenarioDir, ec);
  });
  return true;
}

// Stores the scenario as mode says (0 with the byte-order mark added, 1 as it stands, 2 as the precompiled
// name beside it) and starts a fresh load count. False for an input that carries the precompiled signature.
inline bool WriteScenario(int mode, const std::string& script) {
  if (!script.empty() && script[0] == '\x1B') return false;
  std::remove((scenarioDir + "/talk/s.lua").c_str());
  std::remove((scenarioDir + "/talk/s.bin").c_str());
  if (mode == 0) WriteFile("talk/s.lua", "\xEF\xBB\xBF" + script);
  if (mode == 1) WriteFile("talk/s.lua", script);
  if (mode == 2) WriteFile("talk/s.bin", script);
  loadCount = 0;
  return true;
}

}  // namespace script_fuzz
