// The talk manager: the scenario numbers, Init's services and values, the talk buttons' skip repeat,
// Release, and talks that fail ending at the next finished test with the script named in the log.
#include "advtalk/ADVManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "advtalk/layer/BasicADVLayer.h"
#include "advtalk/layer/InputFunctionLayer.h"
#include "advtalk/script/scenario_table.h"
#include "advtalk/talk_screen_fixture.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/input.h"
#include "gameflow/key_map.h"
#include "kit/dx_system.h"
#include "kit/testing/handles.h"
#include "kit/testing/headless.h"
#include "support/read_whole.h"
#include "support/script_files.h"
#include "support/stdout_capture.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadWhole;

// A data folder with library scripts that do nothing, the layout's pictures and the shipped fonts, the
// kit headless, and the key bindings reset (which makes the process's manager on first use).
class ADVManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::testing::EnableHeadless();
    ASSERT_EQ(DxInit(), 0);
    ResetInputState();
    files_.Add(ScriptHost::kLibraryScript, testsupport::WithBom(""));
    files_.Add(ScriptHost::kCharacterScript, testsupport::WithBom(""));
    const auto png = fixtures::FlatRgbaPng(4, 4, 200);
    for (const char* path : kLayoutImagePaths) files_.Add(path, std::string(png.begin(), png.end()));
    for (const auto& entry : fs::directory_iterator(QUILLMOOR_GAME_DATA)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("font", 0) == 0) files_.Add(name, ReadWhole(entry.path()));
    }
    ResetKeyBindings();
    ResetTalkState();
  }
  void TearDown() override {
    ResetTalkState();
    ResetInputState();
    // The process's manager, made by Manager(), holds its talk pictures in the graphic cache: they go with
    // this test's kit, or a later test would be handed their dead handles.
    delete g_ADVManager;
    g_ADVManager = nullptr;
    DxShutdown();
  }

  // The process's manager with its script state made again from this test's library scripts.
  static ADVManager& Manager() {
    ADVManager& manager = *ADVManager::GetInstance();
    EXPECT_TRUE(manager.GetLayer()->InitLua());
    return manager;
  }

  testsupport::ScriptFiles files_;
};

TEST_F(ADVManagerTest, ScenarioNumbersStartTheirScriptOrChangeNothing) {
  ADVManager& manager = Manager();
  BasicADVLayer& layer = *manager.GetLayer();
  manager.StartScenario(1);
  for (int id = -1; id <= 33; ++id) {
    SCOPED_TRACE(id);
    const std::string pathBefore = layer.GetScriptPath();
    const TalkControl before = layer.GetControl();
    manager.StartScenario(id);
    const char* path = ScenarioScriptPath(id);
    if (!path) {
      EXPECT_EQ(layer.GetScriptPath(), pathBefore);
      EXPECT_EQ(layer.GetControl(), before);
      continue;
    }
    EXPECT_EQ(layer.GetScriptPath(), path);
    EXPECT_FALSE(layer.GetControl().finished);
    EXPECT_TRUE(layer.GetControl().startRequest);
    manager.Reset();
  }
  manager.StartScenario(31);
  EXPECT_EQ(layer.GetScriptPath(), "talk/script/scenario/talk_06_event02.lua");
  manager.StartScenario(24);
  EXPECT_EQ(layer.GetScriptPath(), "talk/script/scenario/.lua");
}

TEST_F(ADVManagerTest, InitMakesTheServicesAndSetsTheMessageWindow) {
  ADVManager manager;
  ASSERT_TRUE(manager.Init());
  FontPhysicalLayer& fonts = *manager.GetFontLayer();
  EXPECT_EQ(fonts.GetFontSize(), 26);
  EXPECT_EQ(fonts.GetFontStyle(), 0);
  EXPECT_TRUE(fonts.SelectFont(12, 0));
  EXPECT_FALSE(fonts.SelectFont(24, 0));  // the message size has no font of its own
  const stMessageWindowSetting& s = manager.GetLayer()->GetSetting();
  EXPECT_EQ(std::make_tuple(s.FontSize, s.RubySize, s.LineGap, s.FramesPerChar, s.PauseFrames, s.AutoWait,
                            s.VoiceMargin),
            std::make_tuple(24, 12, 10, 1, 12, 120, 15));
  EXPECT_EQ(std::tie(s.FontStyle, s.RubyStyle, s.TextColor, s.RubyColor, s.AutoFlag),
            std::make_tuple(uint16_t(0), uint16_t(0), 0xFFFFFFFFu, 0xFFFFFFFFu, false));
  std::optional<uint16_t> style;
  std::optional<uint32_t> color, size;
  ASSERT_TRUE(s.TagHandler && s.IconHandler);
  s.TagHandler("red", "", 0, 0, 0, style, color, size);
  EXPECT_EQ(color, 0xFFFF0000u);
  CADVRect source;
  uint32_t iconColor = 0;
  EXPECT_EQ(s.IconHandler("x", source, iconColor), nullptr);
  EXPECT_EQ(source.Sx, 30);
  // The talk buttons follow player 1's bindings: up's key also opens the backlog.
  EXPECT_EQ(manager.GetButtons()->KeyCodes(kTalkBacklog), std::vector<int>{0xC8});
}

TEST_F(ADVManagerTest, InitReportsAScriptStateThatFailed) {
  files_.Add(ScriptHost::kLibraryScript, testsupport::WithBom("error('broken library')\n"));
  ADVManager manager;
  testsupport::StdoutCapture out;
  EXPECT_FALSE(manager.Init());
  out.Text();
  ASSERT_NE(manager.GetLayer(), nullptr);  // the layer stays; no talk will run on it
  EXPECT_EQ(manager.GetLayer()->GetHost().State(), nullptr);
}

// Skip repeats on its first frame, on the tenth and every fifth after; the others keep 30 and 10.
TEST_F(ADVManagerTest, HoldingSkipRepeatsSoonerThanTheOtherButtons) {
  ADVManager manager;
  manager.Init();
  InputFunctionLayer& buttons = *manager.GetButtons();
  g_KeyState[0x1D] = 1;  // left Ctrl: skip
  g_KeyState[0x2C] = 1;  // decide's key
  std::vector<int> skipRepeats, decideRepeats;
  for (int frame = 1; frame <= 41; ++frame) {
    buttons.Update();
    if (buttons.TestState(kTalkSkip, kTalkStateRepeat)) skipRepeats.push_back(frame);
    if (buttons.TestState(kTalkDecide, kTalkStateRepeat)) decideRepeats.push_back(frame);
  }
  EXPECT_EQ(skipRepeats, (std::vector<int>{1, 10, 15, 20, 25, 30, 35, 40}));
  EXPECT_EQ(decideRepeats, (std::vector<int>{1, 40}));
}

TEST_F(ADVManagerTest, ReleaseFreesTheTalksImagesAndLeavesNoLayer) {
  const int before = kit::testing::LiveHandles(kit::testing::HandleKind::Image);
  {
    ADVManager manager;
    manager.Init();
    const int afterInit = kit::testing::LiveHandles(kit::testing::HandleKind::Image);
    const auto png = fixtures::FlatRgbaPng(4, 4, 100);
    files_.Add("talk/cached.png", std::string(png.begin(), png.end()));
    manager.GetLayer()->createCache("talk/cached.png");
    EXPECT_GT(kit::testing::LiveHandles(kit::testing::HandleKind::Image), afterInit);
    manager.Release();
    EXPECT_LE(kit::testing::LiveHandles(kit::testing::HandleKind::Image), afterInit);
    EXPECT_EQ(manager.GetLayer(), nullptr);
    EXPECT_FALSE(manager.IsFinished());
    // Without a layer every operation does nothing.
    manager.StartScenario(1);
    manager.StartScript("talk/x.lua");
    manager.Update();
    manager.Draw();
    manager.Reset();
    manager.Release();
    EXPECT_FALSE(manager.IsFinished());
  }
  EXPECT_EQ(kit::testing::LiveHandles(kit::testing::HandleKind::Image), before);
}

// A failed talk ends at the next finished test, and the log names its script.
TEST_F(ADVManagerTest, AFailedTalkEnds) {
  struct Case {
    const char* name;
    const char* library;  // null: the library scripts that do nothing
    const char* script;   // null: no such file
    int scenario;         // -1: started by path
    size_t messagesShown;
  };
  const Case kCases[] = {
      {"an error on line 1", nullptr, "error('line one')\n", -1, 0},
      {"an error after two messages", nullptr,
       "g_ADVObject:messageNoName('one', nil)\ng_ADVObject:messageNoName('two', nil)\nerror('after two')\n", -1, 2},
      {"a missing file", nullptr, nullptr, -1, 0},
      {"scenario 23's nameless script", nullptr, nullptr, 23, 0},
      {"a broken library, so no script state", "error('broken library')\n", "g_ADVObject:wait(1)\n", -1, 0},
  };
  ADVManager& manager = *ADVManager::GetInstance();
  BasicADVLayer& layer = *manager.GetLayer();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    files_.Add(ScriptHost::kLibraryScript, testsupport::WithBom(c.library ? c.library : ""));
    const std::string path = std::string("talk/failing_") + std::to_string(&c - kCases) + ".lua";
    if (c.script) files_.Add(path, testsupport::WithBom(c.script));
    testsupport::StdoutCapture out;
    testsupport::StdoutCapture log(2);
    const bool stateMade = layer.InitLua();
    if (c.scenario >= 0) manager.StartScenario(c.scenario);
    else manager.StartScript(path.c_str());
    int frames = 0;
    bool finished = false;
    // Decide goes down every other frame, so each message is revealed and left.
    for (; frames < 200 && !finished; ++frames) {
      g_KeyState[0x2C] = frames % 2;
      manager.Update();
      finished = manager.IsFinished();
    }
    g_KeyState[0x2C] = 0;
    const std::string logText = log.Text();
    out.Text();
    const std::string named = c.scenario >= 0 ? ScenarioScriptPath(c.scenario) : path;
    EXPECT_EQ(stateMade, c.library == nullptr);
    EXPECT_TRUE(finished);
    EXPECT_EQ(layer.GetLog().Count(), c.messagesShown) << logText;
    EXPECT_NE(logText.find("The talk " + named + " ends"), std::string::npos) << logText;
    if (c.messagesShown == 0) {
      EXPECT_EQ(frames, 1);
    }
    manager.Reset();
  }
  files_.Add(ScriptHost::kLibraryScript, testsupport::WithBom(""));
  EXPECT_TRUE(layer.InitLua());
}

}  // namespace
