// Runs arbitrary bytes as a talk scenario through the talk layer, frame by frame. Input: byte 0 chooses how
// the scenario file is stored (as the script host target does); bytes 1-2 give a frame count n (at most
// 300); the last 2n bytes (fewer when the input is short) are the frames' button states, 13 bits each, low
// byte first; the script is what lies between. The layer has the whole script interface, "alpha" and "beta"
// registered and placed, the recording layout, and the game's libraries, loaders and limits.
#include "fuzz/script_folder.h"
#include "shell/game_hooks.h"
#include "tests/support/test_talk_layer.h"

namespace {

constexpr size_t kMaxFrames = 300;

void RunFrames(testsupport::TestTalkLayer& layer, const uint8_t* tail, size_t frames) {
  testsupport::TalkFrameDriver driver(layer);
  std::vector<int> down;
  for (size_t f = 0; f < std::max<size_t>(frames, 1); ++f) {
    down.clear();
    const unsigned bits = f < frames ? unsigned(tail[2 * f] | tail[2 * f + 1] << 8) : 0u;
    for (int button = 0; button < kTalkButtonCount; ++button) {
      if (bits >> button & 1) down.push_back(button);
    }
    driver.Frame(down);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetProgramStartValues(ProgramStart::kHarness);
  script_fuzz::MakeScenarioFolder("talk-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || script_fuzz::scenarioDir.empty()) return 0;
  const size_t frames = std::min<size_t>((data[1] | data[2] << 8) % (kMaxFrames + 1), (size - 3) / 2);
  const std::string script(reinterpret_cast<const char*>(data + 3), size - 3 - 2 * frames);
  if (!script_fuzz::WriteScenario(data[0] % 3, script)) return 0;
  testsupport::TestTalkLayer layer;
  layer.layout->record = false;
  layer.layout->nextCountdown = 3;
  if (!layer.Setup()) return 0;
  layer.StoreCharaInfo({"alpha", "<tume>Alpha</tume>", {}, {}});
  layer.StoreCharaInfo({"beta", "<tume>Beta</tume>", {}, {}});
  layer.active("alpha", 0, std::nullopt);
  layer.active("beta", 1, std::nullopt);
  layer.RequestScenario(script_fuzz::kScenario);
  RunFrames(layer, data + size - 2 * frames, frames);
  layer.Reset();
  return 0;
}
