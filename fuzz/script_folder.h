// What the script fuzz targets share: a scenario folder with library scripts, mounted as the game mounts its
// data, and the scenario written the way the input's first byte chooses. The scripts run with the talk
// layer's own libraries, loaders and limits. A precompiled chunk in the game's own data is trusted content
// (the runtime does not verify them), so an input stored as one must not start with their signature.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/file_mount.h"
#include "kit/dx_log.h"

namespace script_fuzz {

constexpr char kScenario[] = "talk/s.lua";

inline std::string scenarioDir;

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream file(scenarioDir + "/" + name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
// name beside it). False for an input that carries the precompiled signature.
inline bool WriteScenario(int mode, const std::string& script) {
  if (!script.empty() && script[0] == '\x1B') return false;
  std::remove((scenarioDir + "/talk/s.lua").c_str());
  std::remove((scenarioDir + "/talk/s.bin").c_str());
  if (mode == 0) WriteFile("talk/s.lua", "\xEF\xBB\xBF" + script);
  if (mode == 1) WriteFile("talk/s.lua", script);
  if (mode == 2) WriteFile("talk/s.bin", script);
  return true;
}

}  // namespace script_fuzz
