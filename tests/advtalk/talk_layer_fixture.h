// The talk layer under test: the recording layout, library scripts that do nothing, "alpha" and "beta"
// registered with the display names registration makes, and a scenario started on frame 1. Scripts show
// their values through playSE, which the test layer records.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/pool_baseline.h"
#include "support/script_files.h"
#include "support/stdout_capture.h"
#include "support/test_talk_layer.h"

class TalkLayerTest : public PoolBaselineTest {
 protected:
  static constexpr const char* kScenario = "talk/s.lua";

  void SetUp() override {
    PoolBaselineTest::SetUp();
    files_.Add(ScriptHost::kLibraryScript, testsupport::WithBom(""));
    files_.Add(ScriptHost::kCharacterScript, testsupport::WithBom(""));
  }
  void TearDown() override {
    layer_.GetHost().Close();
    layer_.GetDrawList()->Clear();
    layer_.ReleaseCharacters();
    PoolBaselineTest::TearDown();
  }

  // A fresh start for the next case of a table: the pooled objects checked, the files and the talk reset.
  void NextCase() {
    TearDown();
    SetUp();
    layer_.Reset();
  }
  // Sets the layer up and registers the two test characters.
  void SetUpLayer() {
    ASSERT_TRUE(layer_.Setup());
    layer_.StoreCharaInfo({"alpha", "<tume>Alpha</tume>", {}, {}});
    layer_.StoreCharaInfo({"beta", "<tume>Beta</tume>", {}, {}});
  }
  // Writes the scenario, sets up, and runs the start frame (frame 1), whose calls are kept in Calls().
  void Start(const std::string& scenario) {
    files_.Add(kScenario, testsupport::WithBom(scenario));
    SetUpLayer();
    Layout().Take();
    layer_.RequestScenario(kScenario);
    driver_.frame = 0;
    driver_.Frame();
  }
  testsupport::RecordingDrawLayer& Layout() { return *layer_.layout; }
  std::vector<std::string> Calls() { return Layout().Take(); }
  bool Called(const std::string& call) {
    const auto& calls = Layout().calls;
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  // Runs frames until a call is recorded (its frame; the calls are then forgotten) or the limit passes
  // (-1); buttons(frame) gives what is down on each frame.
  template <class Buttons>
  int FrameOf(const std::string& call, int limit, Buttons buttons) {
    while (driver_.frame < limit) {
      Layout().Take();
      const int frame = driver_.frame + 1;
      driver_.Frame(buttons(frame));
      if (Called(call)) {
        Layout().Take();
        return frame;
      }
    }
    return -1;
  }
  int FrameOf(const std::string& call, int limit) {
    return FrameOf(call, limit, [](int) { return std::vector<int>{}; });
  }
  testsupport::ScriptFiles files_;
  testsupport::TestTalkLayer layer_;
  testsupport::TalkFrameDriver driver_{layer_};
};
