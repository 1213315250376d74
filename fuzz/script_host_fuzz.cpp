// Runs arbitrary bytes as a talk scenario in the script host as the game sets it up: the talk manager's own
// layer (MoskADV, with the game's part of the interface), its libraries, loaders and limits; nothing here
// narrows what a script may do. Byte 0 chooses how the scenario is stored (0 with the byte-order mark added,
// 1 as it stands, 2 as the precompiled name beside it); the script is the rest. Each input gets a fresh
// state (as the reload button makes one), is started, runs up to 64 frames with decide pressed every other
// frame, and is then skipped to its end.
#include "advtalk/ADVManager.h"
#include "advtalk/layer/BasicADVLayer.h"
#include "engine/input.h"
#include "fuzz/script_folder.h"
#include "gameflow/key_map.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"
#include "shell/game_hooks.h"
#include "stageworld/character_manager.h"
#include "tests/support/test_talk_layer.h"

namespace {

constexpr int kFrames = 64;

ADVManager* manager = nullptr;
testsupport::TalkFrameDriver* driver = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetProgramStartValues(ProgramStart::kHarness);
  if (!script_fuzz::MakeScenarioFolder("script-fuzz")) return 0;
  kit::testing::EnableHeadless();
  if (DxInit() != 0) return 0;
  ResetKeyBindings();
  manager = ADVManager::GetInstance();
  if (manager->GetLayer()) driver = new testsupport::TalkFrameDriver(*manager->GetLayer());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || !driver) return 0;
  const std::string script(reinterpret_cast<const char*>(data + 1), size - 1);
  if (!script_fuzz::WriteScenario(data[0] % 3, script)) return 0;
  BasicADVLayer& layer = *manager->GetLayer();
  if (!layer.InitLua()) return 0;
  manager->StartScript(script_fuzz::kScenario);
  for (int frame = 0; frame < kFrames && !manager->IsFinished(); ++frame) {
    driver->Frame(frame % 2 ? std::vector<int>{kTalkDecide} : std::vector<int>{});
  }
  if (!manager->IsFinished()) driver->Frame({kTalkSkipToEnd});
  manager->Reset();
  ResetStageWorld();
  return 0;
}
