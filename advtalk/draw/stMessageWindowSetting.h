// stMessageWindowSetting: how messages are set and revealed (fonts, colours, spacing, reveal pace, auto
// mode) and the markup handlers. The talk layer holds it by value; every message keeps a pointer to it and
// the layout reads it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "advtalk/draw/CADVRect.h"

struct stImageSet;

// A markup tag's handler: given the tag's name and argument and the current style, colour and size, it sets
// whichever of the outputs the tag changes and leaves the others empty.
using MessageTagHandler = std::function<void(const char* name, const char* argument, uint16_t style,
                                             uint32_t color, uint32_t size, std::optional<uint16_t>& newStyle,
                                             std::optional<uint32_t>& newColor, std::optional<uint32_t>& newSize)>;
// An icon's resolver: fills the source rectangle and colour, returns the image (null: nothing drawn).
using MessageIconHandler = std::function<stImageSet*(const char* name, CADVRect& source, uint32_t& color)>;

struct stMessageWindowSetting {
  int32_t FontSize = 26;
  int32_t RubySize = 13;
  uint16_t FontStyle = 0;  // 0x8000: proportional
  uint16_t RubyStyle = 0;
  uint32_t TextColor = 0xFFFFFFFF;
  uint32_t RubyColor = 0xFFFFFFFF;
  MessageTagHandler TagHandler;
  MessageIconHandler IconHandler;
  int32_t RubySpacing = 0;        // extra pixels between ruby characters
  int32_t TextSpacing = 0;        // extra pixels between main characters
  int32_t LineGap = 0;            // line height = gap + ruby size + font size
  int32_t SentenceEndSpace = 0;   // extra pixels after a sentence-end character
  int32_t FramesPerChar = 4;      // reveal delay between characters
  int32_t PauseFrames = 20;       // reveal delay after a pause character
  int32_t AutoWait = 120;         // frames a revealed message stays before auto mode advances
  int32_t VoiceMargin = 15;       // frames added to a voice's length
  bool AutoFlag = false;
};
