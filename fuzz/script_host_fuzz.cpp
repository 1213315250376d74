// Runs arbitrary bytes as a talk scenario. The first byte chooses how the file is stored: 0 with the
// byte-order mark added, 1 as it stands (refused for its missing mark unless it carries one), 2 as the
// precompiled name beside it (loaded unchanged). A fresh host per input with the value classes, eDir and the
// probe, a 32 MiB allocation cap and 100,000 instructions per resume; the scenario is started and resumed up
// to 64 times, in the sandbox of script_sandbox.h. The working directory stays the fuzzer's, where it writes
// its findings.
#include "advtalk/CADVRect_lua.h"
#include "fuzz/script_sandbox.h"
#include "tests/support/script_probe.h"

namespace {

constexpr int kMaxResumes = 64;

testsupport::Probe* probe = nullptr;  // shared by every input

void RegisterForFuzzing(lua_State* L) {
  RegisterTalkValueTypes(L);
  testsupport::RegisterProbe(L, probe);
  script_fuzz::SandboxScripts(L);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (script_fuzz::MakeScenarioFolder("script-fuzz")) probe = new testsupport::Probe();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || !probe) return 0;
  const std::string script(reinterpret_cast<const char*>(data + 1), size - 1);
  if (!script_fuzz::WriteScenario(data[0] % 3, script)) return 0;
  ScriptHost host;
  host.SetLimits({script_fuzz::kAllocationCap, script_fuzz::kInstructionsPerResume});
  if (!host.Init(RegisterForFuzzing, {})) return 0;
  if (!host.Start(script_fuzz::kScenario)) return 0;
  for (int i = 0; i < kMaxResumes && host.Resume() == ScriptHost::ResumeResult::kYielded; ++i) {
  }
  return 0;
}
