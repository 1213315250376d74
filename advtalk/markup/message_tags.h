// The markup callbacks of this game: what each tag changes, and what an inline icon shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct CADVRect;
struct stImageSet;
struct stMessageWindowSetting;

// Sets what a tag changes for its content: "tume" the proportional style, "size" the font size (a decimal
// number, clamped to int32; 0 when not a number), "red" and "white" their colours, "color" the colour read
// as a C-notation number. Names are compared case-sensitively; any other tag sets nothing.
void HandleMessageTag(const char* name, const char* argument, uint16_t currentStyle, uint32_t currentColor,
                      uint32_t currentSize, std::optional<uint16_t>& style, std::optional<uint32_t>& color,
                      std::optional<uint32_t>& size);

// Every tag name the markup of this game gives a meaning: the parser's ruby and icon, then the handler's.
std::vector<std::string_view> MessageTagVocabulary();

// Every icon takes a 30 x 30 cell in white and draws no image.
stImageSet* ResolveMessageIcon(const char* name, CADVRect& source, uint32_t& color);

// The message-window values this game sets over the setting's defaults: sizes 24 and 12, line gap 10, one
// frame a character, 12 after a pause, and the two handlers above. Other fields keep their values.
void SetGameMessageWindowValues(stMessageWindowSetting& setting);
