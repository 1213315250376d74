// A talk layer for tests over this game's real screen layout (MoskADVDrawLayer), with the font layer the
// test chooses, voices of a chosen length, and its message log and control state open to the test.
#pragma once

#include <memory>
#include <string>

#include "advtalk/layer/BasicADVLayer.h"
#include "advtalk/layer/InputFunctionLayer.h"
#include "advtalk/layer/MoskADVDrawLayer.h"
#include "advtalk/markup/message_tags.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/encoding.h"

namespace testsupport {

class ScreenTalkLayer : public BasicADVLayer {
 public:
  explicit ScreenTalkLayer(std::shared_ptr<IFontPhysicalLayer> font = std::make_shared<FontPhysicalLayer>())
      : BasicADVLayer(std::make_shared<DrawPhysicalLayer>(), std::move(font), MakeInputFunctionLayer()),
        layout(std::make_shared<MoskADVDrawLayer>(GetDrawList(), this)) {}

  std::shared_ptr<ADVDrawLayer> GetDrawLayer() override { return layout; }
  // The game's message-window values, then Setup; false when the script state failed.
  // Set up as the game does, with the pictures loaded as a talk's request loads them.
  bool SetUpAsGame() {
    SetGameMessageWindowValues(GetSetting());
    if (!Setup()) return false;
    LoadDeferredImages();
    return true;
  }
  // Closes the script and frees what the layer drew with: its draw list and its cached images.
  void CloseAndRelease() {
    GetHost().Close();
    GetDrawList()->Clear();
    ReleaseImages();
  }
  int PlayVoice(const std::u16string&, int) override { return voiceLength; }
  MessageLog& Log() { return log_; }
  TalkControl& Control() { return control_; }

  std::shared_ptr<MoskADVDrawLayer> layout;
  int voiceLength = -1;  // frames of every voice; -1: none
};

// The data folder's demo fonts at the game's two sizes, 26 selected; false when one did not load.
inline bool LoadGameFonts(FontPhysicalLayer& font, const std::string& dataFolder) {
  const bool loaded = font.RegisterFont(AsciiToWide(dataFolder + "/font.lfw").c_str(), 26) &&
                      font.RegisterFont(AsciiToWide(dataFolder + "/font_rubi.lfw").c_str(), 12);
  font.SelectFont(26, 0);
  return loaded;
}

}  // namespace testsupport
