// A talk layer for tests over this game's real screen layout (MoskADVDrawLayer), with the font layer the
// test chooses, voices of a chosen length, and its message log and control state open to the test.
#pragma once

#include <memory>
#include <string>

#include "advtalk/BasicADVLayer.h"
#include "advtalk/InputFunctionLayer.h"
#include "advtalk/MoskADVDrawLayer.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"

namespace testsupport {

class ScreenTalkLayer : public BasicADVLayer {
 public:
  explicit ScreenTalkLayer(std::shared_ptr<IFontPhysicalLayer> font = std::make_shared<FontPhysicalLayer>())
      : BasicADVLayer(std::make_shared<DrawPhysicalLayer>(), std::move(font), MakeInputFunctionLayer()),
        layout(std::make_shared<MoskADVDrawLayer>(GetDrawList(), this)) {}

  std::shared_ptr<ADVDrawLayer> GetDrawLayer() override { return layout; }
  int PlayVoice(const std::u16string&, int) override { return voiceLength; }
  MessageLog& Log() { return log_; }
  TalkControl& Control() { return control_; }

  std::shared_ptr<MoskADVDrawLayer> layout;
  int voiceLength = -1;  // frames of every voice; -1: none
};

}  // namespace testsupport
