// Runs arbitrary bytes as a talk scenario through the talk layer, frame by frame. Input: byte 0 chooses how
// the scenario file is stored (as the script host target: 0 with the byte-order mark added, 1 as it stands,
// 2 as the precompiled name, which is skipped when it carries the precompiled signature); bytes 1-2 give a
// frame count n (at most 300); the last 2n bytes (fewer when the input is short) are the frames' button
// states, 13 bits each, low byte first; the script is what lies between. The layer has the whole script
// interface, "alpha" and "beta" registered and placed, the recording layout, the script host target's
// 32 MiB allocation cap and 100,000 instructions per resume; dofile is removed, loadfile reaches only talk/
// below the scenario folder, load takes text only and print is silent.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "advtalk/talk_lua.h"
#include "engine/file_mount.h"
#include "kit/dx_log.h"
#include "tests/support/test_talk_layer.h"

namespace {

constexpr size_t kAllocationCap = 32u << 20;
constexpr int kInstructionsPerResume = 100000;
constexpr int kMaxFrames = 300;
constexpr int kMaxLoads = 64;
constexpr char kScenario[] = "talk/s.lua";

std::string g_dir;
int g_loads = 0;

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream file(g_dir + "/" + name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int FolderLoadFile(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (std::strncmp(name, "talk/", 5) != 0 || std::strstr(name, "..") || std::strpbrk(name, ":\\") ||
      ++g_loads > kMaxLoads) {
    lua_pushnil(L);
    lua_pushstring(L, "refused");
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

// Precompiled chunks are trusted content: the runtime does not verify them, so scripts may load text only.
class FuzzTalkLayer : public testsupport::TestTalkLayer {
 public:
  void RegisterLuaExtension(lua_State* L) override {
    lua_pushnil(L);
    lua_setglobal(L, "dofile");
    lua_register(L, "loadfile", FolderLoadFile);
    lua_register(L, "print", Silent);
    lua_getglobal(L, "load");
    lua_pushcclosure(L, TextLoad, 1);
    lua_setglobal(L, "load");
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  DxSetLogEnabled(0);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  std::string pattern = (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm") : std::string("/tmp")) +
                        "/talk-fuzz-XXXXXX";
  g_dir = mkdtemp(pattern.data()) ? pattern : std::string();
  if (g_dir.empty()) return 0;
  std::filesystem::create_directories(g_dir + "/talk/script");
  WriteFile("talk/script/lib.lua", "\xEF\xBB\xBF" "function helper(n) return n end");
  WriteFile("talk/script/regData.lua", "\xEF\xBB\xBF");
  ResetFileMountState();
  SetMountSlot(0, std::u16string(g_dir.begin(), g_dir.end()).c_str(), u"");
  MountSlot(0);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || g_dir.empty()) return 0;
  const int mode = data[0] % 3;
  const size_t frames = std::min<size_t>((data[1] | data[2] << 8) % (kMaxFrames + 1), (size - 3) / 2);
  const uint8_t* tail = data + size - 2 * frames;
  const std::string script(reinterpret_cast<const char*>(data + 3), size - 3 - 2 * frames);
  if (!script.empty() && script[0] == '\x1B') return 0;
  std::remove((g_dir + "/talk/s.lua").c_str());
  std::remove((g_dir + "/talk/s.bin").c_str());
  if (mode == 0) WriteFile("talk/s.lua", "\xEF\xBB\xBF" + script);
  if (mode == 1) WriteFile("talk/s.lua", script);
  if (mode == 2) WriteFile("talk/s.bin", script);

  g_loads = 0;
  FuzzTalkLayer layer;
  layer.layout->record = false;
  layer.layout->nextCountdown = 3;
  layer.GetHost().SetLimits({kAllocationCap, kInstructionsPerResume});
  testsupport::TalkFrameDriver driver(layer);
  if (!layer.Setup()) return 0;
  layer.StoreCharaInfo({"alpha", "<tume>Alpha</tume>"});
  layer.StoreCharaInfo({"beta", "<tume>Beta</tume>"});
  layer.active("alpha", 0, std::nullopt);
  layer.active("beta", 1, std::nullopt);
  layer.RequestScenario(kScenario);
  std::vector<int> down;
  for (size_t f = 0; f < std::max<size_t>(frames, 1); ++f) {
    down.clear();
    const unsigned bits = f < frames ? unsigned(tail[2 * f] | tail[2 * f + 1] << 8) : 0u;
    for (int button = 0; button < kTalkButtonCount; ++button) {
      if (bits >> button & 1) down.push_back(button);
    }
    driver.Frame(down);
  }
  layer.Reset();
  return 0;
}
