// Conversions between the game's UTF-16 paths and the operating system's UTF-8 ones.
#pragma once

#include <string>

namespace kit::detail {

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);
// UTF-8 to UTF-16; malformed bytes become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
// A game path as the operating system takes it: UTF-8, every '\' turned into '/'.
std::string ToNativePath(const std::u16string& path);

}  // namespace kit::detail
