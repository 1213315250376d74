// A talk layer for tests over the recording screen layout, and a frame driver that plays the talk buttons
// through the kit's injected keys and the engine's input sampling, one BasicADVLayer::Update a frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "advtalk/layer/BasicADVLayer.h"
#include "advtalk/layer/InputFunctionLayer.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/input.h"
#include "gameflow/key_map.h"
#include "kit/testing/input.h"
#include "recording_draw_layer.h"

namespace testsupport {

// Records OnAdvance, PlaySoundEffect, CHANGESPIRITBGM and PlayVoice into the layout's call list (the first
// three then run the base's), and answers PlayVoice with a chosen length.
class TestTalkLayer : public BasicADVLayer {
 public:
  TestTalkLayer()
      : BasicADVLayer(std::make_shared<DrawPhysicalLayer>(), std::make_shared<FontPhysicalLayer>(),
                      MakeInputFunctionLayer()),
        layout(std::make_shared<RecordingDrawLayer>(GetDrawList())) {}

  std::shared_ptr<ADVDrawLayer> GetDrawLayer() override { return layout; }
  void OnAdvance() override {
    layout->Record("OnAdvance");
    BasicADVLayer::OnAdvance();
  }
  void PlaySoundEffect(int id) override {
    layout->Record("PlaySoundEffect(" + std::to_string(id) + ")");
    BasicADVLayer::PlaySoundEffect(id);
  }
  void CHANGESPIRITBGM(int id) override {
    layout->Record("CHANGESPIRITBGM(" + std::to_string(id) + ")");
    BasicADVLayer::CHANGESPIRITBGM(id);
  }
  int PlayVoice(const std::u16string& speaker, int number) override {
    std::string ascii;
    for (char16_t unit : speaker) ascii += unit < 0x80 ? static_cast<char>(unit) : '?';
    layout->Record("PlayVoice(" + ascii + ", " + std::to_string(number) + ")");
    return voiceLength;
  }
  TalkControl& Control() { return control_; }

  std::shared_ptr<RecordingDrawLayer> layout;
  int voiceLength = -1;
};

// The scan code each talk button is bound to (0: none): button 11 has its own key here, not up's alias.
inline constexpr int kTalkTestKeys[kTalkButtonCount] = {0xC8, 0xD0, 0xCD, 0xCB, 0x2C, 0x2D, 0x17,
                                                        0x1D, 0x01, 0,    0x39, 0x30, 0x13};

class TalkFrameDriver {
 public:
  explicit TalkFrameDriver(BasicADVLayer& layer) : layer_(layer) {
    kit::testing::ResetInput();
    ResetInputState();
    ResetKeyMapState();
    InitInput();
    g_PlayerKeyboard[0] = 1;
    InputFunctionLayer& buttons = *layer.GetButtons();
    for (int button = 0; button < kTalkButtonCount; ++button) buttons.AddKeyCode(button, kTalkTestKeys[button]);
    buttons.SetRepeat(kTalkSkip, 5, 5);
  }
  ~TalkFrameDriver() { kit::testing::ResetInput(); }

  // One frame with exactly these buttons down.
  void Frame(const std::vector<int>& down = {}) {
    for (int button = 0; button < kTalkButtonCount; ++button) {
      if (kTalkTestKeys[button]) kit::testing::SetKeyDown(kTalkTestKeys[button], false);
    }
    for (int button : down) kit::testing::SetKeyDown(kTalkTestKeys[button], true);
    UpdateInput();
    SampleInput();
    layer_.Update();
    ++frame;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  int frame = 0;  // frames run so far

 private:
  BasicADVLayer& layer_;
};

}  // namespace testsupport
