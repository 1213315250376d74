// The talk manager's text set-up for tests: the main font registered at 26 and the ruby font at 12 (so main
// text at 24 falls back to 26), 26 selected, a draw list over them, and this game's message-window values.
#pragma once

#include <memory>
#include <string>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/stMessageWindowSetting.h"
#include "advtalk/markup/message_tags.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"

// False when a font does not load.
inline bool SetUpTalkText(const std::u16string& mainFont, const std::u16string& rubyFont,
                          std::shared_ptr<FontPhysicalLayer>& font, std::unique_ptr<ADVDrawList>& list,
                          stMessageWindowSetting& setting) {
  font = std::make_shared<FontPhysicalLayer>();
  if (!font->RegisterFont(mainFont.c_str(), 26) || !font->RegisterFont(rubyFont.c_str(), 12)) return false;
  font->SelectFont(26, 0);
  list = std::make_unique<ADVDrawList>(std::make_shared<DrawPhysicalLayer>(), font);
  SetGameMessageWindowValues(setting);
  return true;
}
